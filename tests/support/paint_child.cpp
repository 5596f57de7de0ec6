#include "support/paint_child.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "kit/draggable.h"
#include "kit/tap_button.h"
#include "platform/world.h"

namespace hangar {

namespace {
constexpr double kWait = 20;
}  // namespace

std::vector<std::string> PaintChild::CarriedParts() {
  std::vector<std::string> names;
  for (const auto& [prefix, last] : {std::pair{"b", 5}, std::pair{"tyre", 2}, std::pair{"engine", 2}, std::pair{"door", 11}})
    for (int k = 1; k <= last; ++k) names.push_back(Numbered(prefix, k));
  return names;
}

Object& PaintChild::Named(const std::string& name) {
  Object* o = game_.world().Find(name);
  if (!o) throw std::runtime_error("no object " + name);
  return *o;
}

Vec2 PaintChild::WorldAt(const std::string& name) {
  const Vec3 p = Named(name).WorldPosition();
  return {p.x, p.y};
}

Vec2 PaintChild::TouchPoint(const std::string& name) {
  Object& o = Named(name);
  const Vec3 p = o.WorldMatrix().TransformPoint(o.collider()->center);
  return {p.x, p.y};
}

bool PaintChild::WaitForPart(int part) {
  return game_.RunUntil([this, part] {
    return AlphaOf(Numbered("Arrow", part)) == 1 && Named(Numbered("body", part)).Get<TapButton>()->enabled();
  }, kWait);
}

bool PaintChild::WaitForColours() {
  return game_.RunUntil([this] {
    const Vec2 bar = WorldAt("bar");
    return bar.x == 0.77f && bar.y == -2.57f && Named("btn1").Get<TapButton>()->enabled();
  }, kWait);
}

bool PaintChild::WaitForSpray() {
  return game_.RunUntil([this] { return AlphaOf("Arrow6") == 1 && Named("spray").Get<Draggable>() != nullptr; }, kWait);
}

bool PaintChild::WaitForNext() {
  return game_.RunUntil([this] {
    const Vec2 next = WorldAt("next");
    return next.x == 3.72f && next.y == -2.135f;
  }, kWait);
}

void PaintChild::PressSpray() {
  const Vec2 finger = TouchPoint("spray");
  grab_ = WorldAt("spray") - finger;
  game_.finger().Press(finger);
}

void PaintChild::MoveSprayTo(Vec2 at) { game_.finger().MoveTo(at - grab_); }

Vec2 PaintChild::DropHintTip() {
  const Vec2 arrow = WorldAt("Arrow");
  return {arrow.x, arrow.y - 0.5f};
}

bool PaintChild::HoldUntilPainted() {
  return game_.RunUntil([this] { return Named("spray").Get<Draggable>() == nullptr; }, kWait);
}

void PaintChild::PaintPart(int part, int colour) {
  SCOPED_TRACE("part " + std::to_string(part));
  ASSERT_TRUE(WaitForPart(part));
  TapPart(part);
  ASSERT_TRUE(WaitForColours());
  TapColour(colour);
  ASSERT_TRUE(WaitForSpray());
  PressSpray();
  MoveSprayTo(DropHintTip());
  ASSERT_TRUE(HoldUntilPainted());
  game_.finger().Release();
}

void PaintChild::PaintAll() {
  for (int part = 1; part <= 5; ++part) PaintPart(part, kColours[static_cast<size_t>(part - 1)]);
}

}  // namespace hangar
