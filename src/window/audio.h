#pragma once
// Sound for the window: each audio source's clip is synthesised to PCM once
// (tone, noise or chirp, with short fades against clicks) and the mixer plays
// a voice for every source the game starts; looping sources loop until they
// stop. The mixer follows the sources after each frame (Sync) and is fed the
// world's sound events, so that a click shorter than a frame is still heard.
#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/events.h"
#include "platform/world.h"

namespace hangar::app {

inline constexpr int kMixRate = 44100;

// Mono samples at `sampleRate`, the clip's volume applied.
std::vector<float> SynthesizeClip(const ClipDescription& clip, int sampleRate);

// The voices and their mixing, free of any device: Sync runs on the main
// thread, Mix on the audio thread; the caller keeps them apart.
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

// The audio device with a mixer behind it.
class AudioOutput {
 public:
  // Opens the default device; when none opens and SDL_AUDIODRIVER is not set,
  // the dummy driver. nullptr (and the reason in `error`) when nothing opens.
  static std::unique_ptr<AudioOutput> Open(std::string& error);
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();

  void Heard(EventKind kind, const std::string& text);
  void Sync(World& world);

 private:
  explicit AudioOutput(int sampleRate) : mixer_(sampleRate) {}
  static void Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  SoundMixer mixer_;
};

}  // namespace hangar::app
