#pragma once
// A padlock that answers a tap: while it is shown (a locked level), a press on
// it shakes it and plays the scene's "locked" sound. Nothing else changes. Its
// collider lies behind the level button, so an open level's button takes the tap.
// While it is shown its level's tile is dimmed: the `shade` over the tile is
// shown exactly as much as the padlock is.
#include "platform/script.h"

namespace hangar {

class PadlockEffect : public Script {
  HANGAR_CLASS(PadlockEffect)
 public:
  // ---- Scene content: the shade over the level's tile (none: the tile stays as it is).
  ObjectRef shade;

  void Update() override;
  void OnPointerDown(const PointerEvent& event) override;
};

}  // namespace hangar
