#include "kit/scrolling.h"

#include "kit/uses.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hangar {

namespace {

// Shortest text that reads back as the same float.
std::string Decimal(float value) {
  char buffer[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
#else
  // The browser build's C++ library has no to_chars for floats: the fewest digits that read back.
  for (int digits = 1;; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (digits >= 9 || std::strtof(buffer, nullptr) == value) return buffer;
  }
#endif
}

Vec3 Direction(Vec3 axis) {
  const float length = axis.Length();
  return length > 0 ? axis * (1 / length) : axis;
}

}  // namespace

void ScrollScript::Update() {
  const float dt = world().deltaTime();
  const Mat4 m = object().WorldMatrix();
  // Along the object's own axes: its rotation turns the motion, its scale does not stretch it.
  const Vec3 step = Direction(m.Column(0)) * (speed.x * direction.x * dt) +
                    Direction(m.Column(1)) * (speed.y * direction.y * dt);
  object().SetWorldPosition(object().WorldPosition() + step);
}

void bgScrollling::Start() {
  if (const Sprite* sprite = object().sprite()) savedOffset = sprite->textureOffset;
  if (Object* collision = Find("collision")) {
    if (ParticleEffect* effect = collision->particles()) {
      effect->sortingOrder = 50;
      effect->Play();
    } else {
      world().ContentFault("bgScrollling: object \"collision\" has no particle effect");
    }
  }
}

void bgScrollling::Update() {
  const float cycles = static_cast<float>(world().gameTime()) * speed;
  const float u = cycles - std::floor(cycles);
  Log("X1 :" + Decimal(u));
  if (Sprite* sprite = object().sprite()) sprite->textureOffset = {u, savedOffset.y};
}

void bgScrollling::OnDisable() {
  if (Sprite* sprite = object().sprite()) sprite->textureOffset = savedOffset;
}

HANGAR_CLASS_INFO(ScrollScript, .steps = {}, .fields = {HANGAR_FIELD(ScrollScript, speed), HANGAR_FIELD(ScrollScript, direction)},
                  .uses = {});
HANGAR_CLASS_INFO(bgScrollling, .steps = {}, .fields = {HANGAR_FIELD(bgScrollling, speed)},
                  .uses = {uses::Particles("collision")},
                  .needs = Part::Sprite);

}  // namespace hangar
