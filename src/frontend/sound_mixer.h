#pragma once
// The game's sound, free of any device: each audio source's clip is
// synthesised to PCM once (tone, noise or chirp, with short fades against
// clicks) and the mixer plays a voice for every source the game starts;
// looping sources loop until they stop. The mixer follows the sources after
// each frame (Sync) and is fed the world's sound events, so that a click
// shorter than a frame is still heard. The window and the browser each hand
// its output to their own audio device.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/events.h"
#include "platform/world.h"

namespace hangar::app {

// Mono samples at `sampleRate`, the clip's volume applied.
std::vector<float> SynthesizeClip(const ClipDescription& clip, int sampleRate);

// The voices and their mixing. Where Mix runs on an audio thread, the caller
// keeps it apart from Sync.
class SoundMixer {
 public:
  explicit SoundMixer(int sampleRate) : sampleRate_(sampleRate) {}

  // Takes the world's "<name> play" and "<name> stop" sound events until the next Sync.
  void Heard(EventKind kind, const std::string& text);
  void Sync(World& world);
  void Mix(float* out, int frames);
  size_t voices() const { return voices_.size(); }
  size_t fadingVoices() const;

 private:
  using Samples = std::shared_ptr<const std::vector<float>>;
  struct Voice {
    ObjectId source;
    Samples samples;
    size_t position = 0;
    bool loop = false;
    bool fading = false;
    float gain = 1;
  };
  using ClipKey = std::tuple<ClipDescription::Kind, float, float, float, double>;

  Samples ClipSamples(const ClipDescription& clip);
  Voice* VoiceOf(ObjectId source);
  void Fade(ObjectId source);

  int sampleRate_;
  std::map<ClipKey, Samples> clips_;
  std::vector<Voice> voices_;
  std::map<ObjectId, double> seenStarts_;   // each source's start time when last looked at
  std::set<std::string> heardPlays_, heardStops_;
};

}  // namespace hangar::app
