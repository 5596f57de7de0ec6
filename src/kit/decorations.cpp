/*
 * Gives objects their small motions and blinks, each set going by Start. The moving ones issue a
 * single tween and keep no state of their own, while the blinking ones chain waits whose last step
 * calls Cycle again.
 */
#include "kit/decorations.h"

namespace hangar {

namespace {

void TurnAboutZ(Object& object, float degrees) {
  Vec3 euler = object.localEuler();
  euler.z += degrees;
  object.SetLocalEuler(euler);
}

}  // namespace

void ButtonEffect::Start() {
  // The turn comes first so that the tween starts from it: an object at z 0 rocks between 5 and
  // -5, about 0.22 s each way.
  TurnAboutZ(object(), 5);
  Rotate(&object(), {.z = -5.0f}).Speed(45).Loop(LoopMode::PingPong);
}

void ScaleBtnEffect::Start() {
  Scale(&object(), {1.1f, 1.1f}, 0.5).Ease(Ease::OutElastic).Loop(LoopMode::PingPong);
}

void ArrowEffect::Start() {
  Scale(&object(), {.x = 0.98f}).Speed(0.1).Loop(LoopMode::PingPong);
}

void LoopRotate::Start() {
  Rotate(&object(), {.z = -1080.0f}).Speed(45).Loop(LoopMode::Loop);
}

void Rotation::Start() {
  TurnAboutZ(object(), 5);
  Rotate(&object(), {.z = -15000.0f}).Speed(20);
}

void ReadyEffect::Start() {
  Cycle();
}

void ReadyEffect::Cycle() {
  // The second wait is issued inside the first, so one cycle has only one wait pending at a time.
  Wait(0.2, [this] {
    ShowObject(object(), 1);
    Wait(0.2, [this] {
      ShowObject(object(), 0);
      Cycle();
    });
  });
}

void BlinkEffect::Start() {
  Cycle();
}

void BlinkEffect::Cycle() {
  ShowObject(object(), 0);
  time = world().random().Range(0, 1);
  Wait(time, [this] {
    ShowObject(object(), 1);
    // Drawn again, so the two halves of a blink differ in length.
    time = world().random().Range(0, 1);
    Wait(time, [this] { Cycle(); });
  });
}

HANGAR_CLASS_INFO(ButtonEffect);
HANGAR_CLASS_INFO(ScaleBtnEffect);
HANGAR_CLASS_INFO(ArrowEffect);
HANGAR_CLASS_INFO(LoopRotate);
HANGAR_CLASS_INFO(Rotation);
// The world reports a missing sprite when it starts them.
HANGAR_CLASS_INFO(ReadyEffect, .needs = Part::Sprite);
HANGAR_CLASS_INFO(BlinkEffect, .needs = Part::Sprite);

}  // namespace hangar
