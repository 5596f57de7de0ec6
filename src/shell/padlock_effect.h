#pragma once
// A padlock that answers a tap: while it is shown (a locked level), a press on
// it shakes it and plays the scene's "locked" sound. Nothing else changes. Its
// collider lies behind the level button, so an open level's button takes the tap.
#include "platform/script.h"

namespace hangar {

class PadlockEffect : public Script {
  HANGAR_CLASS(PadlockEffect)
 public:
  void OnPointerDown(const PointerEvent& event) override;
};

}  // namespace hangar
