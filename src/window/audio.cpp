/*
 * Plays the mixer's samples through an SDL audio device. Once Open has started the device, SDL's
 * thread pulls samples through Callback, while Heard, Sync and SetMuted change the same mixer from
 * the caller's thread. Each of those three holds the device lock, which keeps the callback out
 * meanwhile.
 */
#include "window/audio.h"

#include <cstdlib>

namespace hangar::app {

std::unique_ptr<AudioOutput> AudioOutput::Open(std::string& error) {
  std::unique_ptr<AudioOutput> output(new AudioOutput(kMixRate));
  auto open = [&output](std::string& why) -> SDL_AudioDeviceID {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
      return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = Callback;
    wanted.userdata = output.get();
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device) {
      why = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
  };
  output->device_ = open(error);
  // A driver named in the environment is respected; otherwise the second initialisation reads the
  // variable just set.
  if (!output->device_ && !std::getenv("SDL_AUDIODRIVER")) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    output->device_ = open(error);
  }
  if (!output->device_) return nullptr;
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

AudioOutput::~AudioOutput() {
  if (!device_) return;
  // Closing comes first because it ends the callbacks, which use mixer_.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  // The length comes in bytes: 4096 of them are 1024 mono samples of four bytes.
  static_cast<AudioOutput*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::Heard(const World& world, const SoundEvent& event) {
  SDL_LockAudioDevice(device_);
  mixer_.Heard(world, event);
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::Sync(const World& world) {
  SDL_LockAudioDevice(device_);
  mixer_.Sync(world);
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::SetMuted(bool music, bool sounds) {
  SDL_LockAudioDevice(device_);
  mixer_.SetMuted(music, sounds);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace hangar::app
