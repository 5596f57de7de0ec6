#pragma once
// Small behaviours that give the one object carrying them a motion or a blink.
// The tween-issuing ones do all their work when they start: one looping (or
// very long) tween request on their own object, which then runs on its own.
// `ButtonEffect` and `ScaleBtnEffect` are attached by station steps; the rest
// only by scene content.
#include "platform/script.h"

namespace hangar {

// Turns +5 degrees about z at once, then rocks to z -5 and back at 45 degrees per second.
class ButtonEffect : public Script {
  HANGAR_CLASS(ButtonEffect)
 public:
  void Start() override;
};

// Pulses in size between its scale and 1.1.
class ScaleBtnEffect : public Script {
  HANGAR_CLASS(ScaleBtnEffect)
 public:
  void Start() override;
};

// Breathes slowly on x, between its scale and 0.98.
class ArrowEffect : public Script {
  HANGAR_CLASS(ArrowEffect)
 public:
  void Start() override;
};

// Spins to z -1080 at 45 degrees per second, over and over from its start rotation.
class LoopRotate : public Script {
  HANGAR_CLASS(LoopRotate)
 public:
  void Start() override;
};

// Turns +5 degrees about z at once, then spins slowly to z -15000, once.
class Rotation : public Script {
  HANGAR_CLASS(Rotation)
 public:
  void Start() override;
};

// Blinks its sprite for ever: 0.2 s hidden, 0.2 s shown.
class ReadyEffect : public Script {
  HANGAR_CLASS(ReadyEffect)
 public:
  void Start() override;

 private:
  void Cycle();
};

// Blinks its sprite for ever, hidden and shown for random times up to 1 s each.
class BlinkEffect : public Script {
  HANGAR_CLASS(BlinkEffect)
 public:
  float time = 0;   // length of the current wait, in seconds
  void Start() override;

 private:
  void Cycle();
};

}  // namespace hangar
