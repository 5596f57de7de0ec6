#pragma once
// The level select controller (build index 3). Level 1 is always open; level
// N from 2 to 8 is open when its lock key reads 1 and locked when it reads 0:
// the button "lockN" (tap button and collider) is switched on or off and the
// padlock "jindraN" hidden or shown. Any other value leaves both as the scene
// content holds them. The level buttons themselves call the scene relay.
//
// A level that has opened since the player last saw the level select in this
// run is celebrated: its sparkle "sparkleN" bursts and "opensound" rings.
#include "platform/script.h"

namespace hangar {

class levels : public Script {
  HANGAR_CLASS(levels)
 public:
  void Start() override;
  void Update() override;

  // Back to the splash, which leads on to the main menu.
  void HomeCalling();

 private:
  void SetLevelOpen(int level, bool open);
  void CelebrateNewlyOpened();
};

}  // namespace hangar
