#include "shell/padlock_effect.h"

#include "kit/uses.h"

namespace hangar {

namespace {
constexpr Vec3 kShake{0.12f, 0.05f, 0};
constexpr double kShakeSeconds = 0.4;
}  // namespace

void PadlockEffect::OnPointerDown(const PointerEvent&) {
  const Sprite* sprite = object().sprite();
  if (!sprite || sprite->color.a <= 0) return;
  Shake(object().name(), kShake, kShakeSeconds);
  PlaySound("locked");
}

HANGAR_CLASS_INFO(PadlockEffect, .uses = {uses::Sound("locked")});

}  // namespace hangar
