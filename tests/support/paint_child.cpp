/*
 * Plays the paint station by alternating waits and touches. Each wait runs frames until the scene
 * reaches a state that accepts the next touch, and gives up after kWait seconds. PaintPart chains
 * them for one part, with grab_ carrying the hold on the spray from the press to the move.
 */
#include "support/paint_child.h"

#include <gtest/gtest.h>

#include <utility>

#include "kit/draggable.h"
#include "kit/tap_button.h"
#include "platform/script.h"
#include "platform/world.h"
#include "support/pointer_driver.h"
#include "support/scene_objects.h"

namespace hangar {

namespace {
constexpr double kWait = 20;
}  // namespace

std::vector<std::string> PaintChild::CarriedParts() {
  std::vector<std::string> names;
  for (const auto& [prefix, last] :
       {std::pair{"b", 5}, std::pair{"tyre", 2}, std::pair{"engine", 2}, std::pair{"door", 11}})
    for (int k = 1; k <= last; ++k) names.push_back(Numbered(prefix, k));
  return names;
}

bool PaintChild::WaitForPart(int part) {
  // Arrow and button are checked together, since a tap before the button is enabled would not
  // count.
  return RunFramesUntil(world_, [this, part] {
    return AlphaOf(world_, Numbered("Arrow", part)) == 1 &&
           Named(world_, Numbered("body", part)).Get<TapButton>()->enabled();
  }, kWait);
}

bool PaintChild::WaitForColours() {
  return RunFramesUntil(world_, [this] {
    const Vec2 bar = WorldAt(world_, "bar");
    // The exact comparison holds only when the bar stands on its final place, so a frame in
    // mid-flight does not pass.
    return bar.x == 0.77f && bar.y == -2.57f && Named(world_, "btn1").Get<TapButton>()->enabled();
  }, kWait);
}

bool PaintChild::WaitForSpray() {
  return RunFramesUntil(world_, [this] {
    return AlphaOf(world_, "Arrow6") == 1 && Named(world_, "spray").Get<Draggable>() != nullptr;
  }, kWait);
}

bool PaintChild::WaitForNext() {
  return RunFramesUntil(world_, [this] {
    const Vec2 next = WorldAt(world_, "next");
    return next.x == 3.72f && next.y == -2.135f;
  }, kWait);
}

void PaintChild::TapPart(int part) { finger_.Tap(TouchPoint(world_, Numbered("body", part))); }
void PaintChild::TapColour(int colour) { finger_.Tap(TouchPoint(world_, Numbered("btn", colour))); }
void PaintChild::TapNext() { finger_.Tap(TouchPoint(world_, "next")); }

void PaintChild::PressSpray() {
  const Vec2 finger = TouchPoint(world_, "spray");
  // Taken before the press, because Press runs a frame. With the spray at (2, 1) and the finger at
  // (2.5, 1.5), grab_ is (-0.5, -0.5), and MoveSprayTo({0, 0}) sends the finger to (0.5, 0.5).
  grab_ = WorldAt(world_, "spray") - finger;
  finger_.Press(finger);
}

void PaintChild::MoveSprayTo(Vec2 at) { finger_.MoveTo(at - grab_); }

bool PaintChild::HoldUntilPainted() {
  // The spray losing its Draggable is the sign that the part is done; the finger stays down
  // meanwhile.
  return RunFramesUntil(world_, [this] { return Named(world_, "spray").Get<Draggable>() == nullptr; }, kWait);
}

void PaintChild::PaintPart(int part, int colour) {
  SCOPED_TRACE("part " + std::to_string(part));
  ASSERT_TRUE(WaitForPart(part));
  TapPart(part);
  ASSERT_TRUE(WaitForColours());
  TapColour(colour);
  ASSERT_TRUE(WaitForSpray());
  PressSpray();
  // The tip is read only after the press, which brings the drop hint arrow up.
  MoveSprayTo(DropHintTip(world_));
  ASSERT_TRUE(HoldUntilPainted());
  finger_.Release();
}

void PaintChild::PaintAll() {
  // Parts count from 1 and the array from 0, so part 3 gets kColours[2], which is 7.
  for (int part = 1; part <= 5; ++part) PaintPart(part, kColours[static_cast<size_t>(part - 1)]);
}

}  // namespace hangar
