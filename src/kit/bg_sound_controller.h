#pragma once
// The background-music object: the first one lives for the whole run; a copy
// arriving with a later scene destroys itself, so the music never restarts.
#include "platform/script.h"

namespace hangar {

class BgSoundController : public Script {
  HANGAR_CLASS(BgSoundController)
 public:
  static BgSoundController* Instance() { return instance; }
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline BgSoundController* instance = nullptr;
};

}  // namespace hangar
