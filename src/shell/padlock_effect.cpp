#include "shell/padlock_effect.h"

#include "kit/uses.h"

namespace hangar {

namespace {
// Plain to see on a phone and in a window: up to a third of a unit across (about
// 24 pixels at 1280x720), and every frame the offset is a new random one that shrinks
// to nothing. The length stays as it was, so the shake draws as many random numbers.
constexpr Vec3 kShake{0.33f, 0.1f, 0};
constexpr double kShakeSeconds = 0.4;
}  // namespace

void PadlockEffect::Update() {
  const Sprite* sprite = object().sprite();
  Object* tileShade = shade.Get(world());
  if (!sprite || !tileShade || !tileShade->sprite()) return;
  tileShade->sprite()->color.a = sprite->color.a;
}

void PadlockEffect::OnPointerDown(const PointerEvent&) {
  const Sprite* sprite = object().sprite();
  if (!sprite || sprite->color.a <= 0) return;
  Shake(object().name(), kShake, kShakeSeconds);
  PlaySound("locked");
}

HANGAR_CLASS_INFO(PadlockEffect, .fields = {HANGAR_FIELD(PadlockEffect, shade)}, .uses = {uses::Sound("locked")});

}  // namespace hangar
