#pragma once
// Sound for the window: the game's mixer (frontend/sound_mixer.h) played
// through SDL's audio device, on SDL's audio thread.
#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/sound_mixer.h"
#include "platform/events.h"
#include "platform/world.h"

namespace hangar::app {

inline constexpr int kMixRate = 44100;

// The audio device with a mixer behind it.
class AudioOutput {
 public:
  // Opens the default device; when none opens and SDL_AUDIODRIVER is not set,
  // the dummy driver. nullptr (and the reason in `error`) when nothing opens.
  static std::unique_ptr<AudioOutput> Open(std::string& error);
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();

  void Heard(const World& world, const SoundEvent& event);
  void Sync(const World& world);
  void SetMuted(bool music, bool sounds);

 private:
  explicit AudioOutput(int sampleRate) : mixer_(sampleRate) {}
  static void Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  SoundMixer mixer_;
};

}  // namespace hangar::app
