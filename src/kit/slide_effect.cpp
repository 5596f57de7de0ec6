/*
 * Turns an object about a named axis after a short delay, then removes the component. slideEffect
 * stores its arguments in the fields, the delayed callbacks read them from there, and rotateDone
 * sets the flag when the turn completes.
 */
#include "kit/slide_effect.h"

namespace hangar {

namespace {
// The match is exact: "X" or an empty name gives nullopt, which the caller reports as a content
// fault.
std::optional<Axes> TurnAbout(const std::string& axis, float angle) {
  if (axis == "x") return Axes{.x = angle};
  if (axis == "y") return Axes{.y = angle};
  if (axis == "z") return Axes{.z = angle};
  return std::nullopt;
}
}  // namespace

void SlideEffect::slideEffect(std::string axisName, float targetAngle, float seconds, float degreesPerSecond) {
  axis = std::move(axisName);
  angle = targetAngle;
  time = seconds;
  speed = degreesPerSecond;
  // The flag is static, so starting one slide clears it for every instance.
  isSlideEffectDone = false;
  Wait(0.5, [this] {
    if (const std::optional<Axes> target = TurnAbout(axis, angle)) {
      TweenBuilder turn = Rotate(&object(), *target, time).Then("rotateDone");
      if (speed > 0) turn.Speed(speed);
    } else {
      world().ContentFault("SlideEffect: object \"" + object().name() + "\": no axis \"" + axis + "\" to turn about");
    }
    // Reached after an unknown axis too, so the component is still removed.
    Wait(time, [this] { object().RemoveComponent(*this); });
  });
}

void SlideEffect::rotateDone() { isSlideEffectDone = true; }

HANGAR_CLASS_INFO(SlideEffect, .steps = {HANGAR_STEP(SlideEffect, rotateDone)},
                  .fields = {HANGAR_FIELD(SlideEffect, axis), HANGAR_FIELD(SlideEffect, angle),
                             HANGAR_FIELD(SlideEffect, time), HANGAR_FIELD(SlideEffect, speed)},
                  .uses = {});

}  // namespace hangar
