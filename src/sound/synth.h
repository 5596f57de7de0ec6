#pragma once
// The game's sounds, synthesised from the content's clip descriptions (no
// sound files): free of any audio device, so every front end and the `sounds`
// command render the same samples.
//
// Kinds: "tone" (a plain sine), "chirp" (a sine sweep), "noise"; and the
// game's own voices: "click", "cheer" (a rising arpeggio), "hammer", "machine"
// (a motor hum), "spray" (a soft hiss), "bell", "locked" (two falling notes)
// and "tune" (the menu's music: a little melody with bass and chords that fills
// the clip's length exactly and loops without a seam). Sounds that are meant to
// loop (machine, spray, noise) join their end to their start.
#include <vector>

#include "platform/parts.h"

namespace hangar {

// Mono samples at `sampleRate`, the clip's volume applied, never louder than it.
std::vector<float> SynthesizeClip(const ClipDescription& clip, int sampleRate);

}  // namespace hangar
