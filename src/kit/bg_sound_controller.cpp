/*
 * Keeps a single surviving instance through a static pointer.
 */
#include "kit/bg_sound_controller.h"

namespace hangar {

void BgSoundController::Awake() {
  if (instance && instance != this) {
    object().Destroy();
    return;
  }
  instance = this;
  object().SurviveLoads();
}

void BgSoundController::OnDestroy() {
  // A duplicate's own destruction must leave the survivor's pointer alone.
  if (instance == this) instance = nullptr;
}

HANGAR_CLASS_INFO(BgSoundController);

}  // namespace hangar
