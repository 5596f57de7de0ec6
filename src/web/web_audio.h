#pragma once
// Sound in the browser: the game's mixer played through Web Audio. Browsers
// let a page make sound only from a gesture, so the output starts at the
// first press or key; until then the game is silent. While the page is hidden
// the output is suspended, and it resumes when the page shows again. The audio node asks for
// samples on the page's one thread, between frames, so Mix never meets Sync.
#include <memory>
#include <string>
#include <vector>

#include "frontend/sound_mixer.h"
#include "platform/events.h"
#include "platform/world.h"

namespace hangar::app {

class WebAudio {
 public:
  // Call from inside a gesture's event handler; later calls wake the output if the browser held it.
  void Start();
  void Heard(const World& world, const SoundEvent& event);
  void Sync(const World& world);
  // The parents' choices: music and the other sounds each muted or not.
  void SetMuted(bool music, bool sounds);
  // The next `frames` samples for the audio node, in a buffer kept until the next call.
  const float* Mix(int frames);

 private:
  std::unique_ptr<SoundMixer> mixer_;
  std::vector<float> buffer_;
};

}  // namespace hangar::app
