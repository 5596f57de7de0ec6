#pragma once
// The game's sound, free of any device: each audio source's clip is
// synthesised to PCM once (sound/synth.h) and the mixer plays a voice for
// every sound the game starts, taken from the world's sound events as they
// happen, so that a sound started in the frame that ends its scene is still
// heard. A one-shot plays to its end whatever becomes of its object; only a
// stop cuts it. A loop plays until its source stops or goes. Music (the "tune"
// kind) and the other sounds can each be muted; muted voices run on silently.
// The window and the browser each hand its output to their own audio device.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/events.h"
#include "platform/world.h"
#include "sound/synth.h"

namespace hangar::app {

// The voices and their mixing, free of any device: Sync runs on the main
// thread, Mix on the audio thread; the caller keeps them apart.
class SoundMixer {
 public:
  explicit SoundMixer(int sampleRate) : sampleRate_(sampleRate) {}

  // A sound's play or stop in `world`, as it happens.
  void Heard(const World& world, const SoundEvent& event);
  // After each frame: loops whose source stopped or went fade out.
  void Sync(const World& world);
  void Mix(float* out, int frames);
  void SetMuted(bool music, bool sounds);
  size_t voices() const { return voices_.size(); }
  size_t fadingVoices() const;

 private:
  using Samples = std::shared_ptr<const std::vector<float>>;
  struct Voice {
    ObjectId source;
    double startedAt = 0;   // the source's start: a play of a source still playing is the same voice
    Samples samples;
    size_t position = 0;
    bool loop = false;
    bool music = false;
    bool fading = false;
    bool wrapped = false;   // a loop past its first pass
    float gain = 1;
  };
  using ClipKey = std::tuple<ClipDescription::Kind, float, float, float, double>;

  Samples ClipSamples(const ClipDescription& clip);
  Voice* VoiceOf(ObjectId source);
  void Fade(ObjectId source);

  int sampleRate_;
  std::map<ClipKey, Samples> clips_;
  std::vector<Voice> voices_;
  bool musicMuted_ = false, soundsMuted_ = false;
};

}  // namespace hangar::app
