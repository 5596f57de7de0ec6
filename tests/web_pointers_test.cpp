// The browser's pointers: the page's mouse and touches as the game's pointer
// actions, in the world's screen pixels whatever size the page gives the canvas.
#include <gtest/gtest.h>

#include <optional>

#include "web/pointers.h"

namespace hangar::app {
namespace {

using Kind = PointerAction::Kind;

// Results are in this space: a position is multiplied by screen size over canvas size, so a
// 640x360 canvas doubles it and a 2560x1440 canvas halves it.
constexpr Vec2 kScreen{1280, 720};

// A missing action ends only this helper, before the dereferences; the calling test runs on. A
// release's position is not compared, so callers leave `at` out.
void ExpectAction(const std::optional<PointerAction>& action, Kind kind, int pointer, Vec2 at = {}) {
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->kind, kind);
  EXPECT_EQ(action->pointer, pointer);
  if (kind != Kind::Release) {
    EXPECT_FLOAT_EQ(action->at.x, at.x);
    EXPECT_FLOAT_EQ(action->at.y, at.y);
  }
}

TEST(WebPointers, TheMouseIsPointerZeroWhileItsButtonIsDown) {
  BrowserPointers pointers(kScreen);
  const Vec2 half{640, 360};   // a canvas at half the screen's size
  EXPECT_FALSE(pointers.MouseMove({10, 10}, half)) << "a move without the button is no pointer";
  EXPECT_FALSE(pointers.MouseUp());
  ExpectAction(pointers.MouseDown({320, 180}, half), Kind::Press, 0, {640, 360});
  EXPECT_FALSE(pointers.MouseDown({1, 1}, half)) << "held already";
  // Off the canvas on both axes, yet scaled without clamping, so a drag can leave the canvas while
  // the button is held.
  ExpectAction(pointers.MouseMove({-10, 400}, half), Kind::Move, 0, {-20, 800});
  ExpectAction(pointers.MouseUp(), Kind::Release, 0);
  EXPECT_FALSE(pointers.MouseUp());
}

TEST(WebPointers, EachFingerTakesTheSmallestFreeNumberFromOne) {
  BrowserPointers pointers(kScreen);
  const Vec2 wide{2560, 1440};
  ExpectAction(pointers.TouchStart(7, {100, 100}, wide), Kind::Press, 1, {50, 50});
  ExpectAction(pointers.TouchStart(3, {200, 200}, wide), Kind::Press, 2, {100, 100});
  EXPECT_FALSE(pointers.TouchStart(7, {0, 0}, wide)) << "a finger already down";
  ExpectAction(pointers.TouchMove(3, {400, 0}, wide), Kind::Move, 2, {200, 0});
  ExpectAction(pointers.TouchEnd(7), Kind::Release, 1);
  // Finger 7 freed number 1 while finger 3 still holds 2, so the newcomer gets 1, not 3.
  ExpectAction(pointers.TouchStart(9, {0, 0}, wide), Kind::Press, 1, {0, 0});
  ExpectAction(pointers.MouseDown({0, 0}, wide), Kind::Press, 0, {0, 0});
  // Number 1 now belongs to finger 9, so a late event for 7 must not move or release it.
  EXPECT_FALSE(pointers.TouchMove(7, {0, 0}, wide)) << "a finger that has gone";
  EXPECT_FALSE(pointers.TouchEnd(7));
}

}  // namespace
}  // namespace hangar::app
