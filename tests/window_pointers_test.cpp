// The window's pointers: SDL's mouse and touch events as the game's pointer actions.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "window/pointers.h"

namespace hangar::app {
namespace {

// Feeds hand-made SDL events through the real SDL queue into a PointerMapper and checks the
// pointer actions that come out. Through pushes a whole batch and then drains the queue, so the
// mapper meets the events in order and carries its state from one to the next. The static builders
// zero an event and fill in a few fields. SDL's event subsystem must be up before anything is
// queued, which SetUp and TearDown see to for each test.
class WindowPointers : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // Queues the events, then maps all that come out of the queue.
  std::vector<PointerAction> Through(PointerMapper& mapper, std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    std::vector<PointerAction> actions;
    SDL_Event e;
    // Draining to the end also keeps leftovers out of a later batch. Events that map to nothing
    // are dropped here, so the result can be shorter than the input.
    while (SDL_PollEvent(&e))
      if (auto action = mapper.Map(e)) actions.push_back(*action);
    return actions;
  }
  static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

using Kind = PointerAction::Kind;

TEST_F(WindowPointers, TheLeftMouseButtonIsPointerZero) {
  PointerMapper mapper([](float x, float y) { return Vec2{x, y}; });
  const auto actions = Through(mapper, {Motion(5, 5), Button(SDL_MOUSEBUTTONDOWN, 10, 20),
                                        Button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), Motion(30, 40),
                                        Button(SDL_MOUSEBUTTONUP, 30, 40), Motion(50, 50)});
  // Six events give three actions: the right button and the motions before the press and after the
  // release map to nothing.
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].kind, Kind::Press);
  EXPECT_EQ(actions[0].at, (Vec2{10, 20}));
  EXPECT_EQ(actions[1].kind, Kind::Move);
  EXPECT_EQ(actions[1].at, (Vec2{30, 40}));
  EXPECT_EQ(actions[2].kind, Kind::Release);
  for (const PointerAction& a : actions) EXPECT_EQ(a.pointer, 0);
}

TEST_F(WindowPointers, ATouchCountsOnceAndEachFingerGetsTheSmallestFreeNumber) {
  // Positions in the window (0..1) come out times 100, so the finger's own position shows.
  PointerMapper mapper([](float x, float y) { return Vec2{x * 100, y * 100}; });
  // Finger 7 takes pointer 1 and finger 9 takes 2. When 7 lifts, 1 is free again, so finger 4 gets
  // it while 9 still holds 2. The two events marked SDL_TOUCH_MOUSEID are the mouse's echo of a
  // touch and must vanish, leaving six actions from eight events.
  const auto actions =
      Through(mapper, {Finger(SDL_FINGERDOWN, 7, 0.1f, 0.2f), Button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                       Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.3f, 0.2f),
                       Finger(SDL_FINGERUP, 7, 0.3f, 0.2f), Finger(SDL_FINGERDOWN, 4, 0.9f, -0.1f),
                       Motion(2, 2, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)});
  const struct {
    Kind kind;
    int pointer;
    Vec2 at;
  } expected[] = {{Kind::Press, 1, {10, 20}}, {Kind::Press, 2, {50, 50}}, {Kind::Move, 1, {30, 20}},
                  {Kind::Release, 1, {}},     {Kind::Press, 1, {90, -10}}, {Kind::Release, 2, {}}};
  ASSERT_EQ(actions.size(), std::size(expected));
  for (size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i].kind, expected[i].kind) << i;
    EXPECT_EQ(actions[i].pointer, expected[i].pointer) << i;
    // A release's position is not compared, so the table leaves it at its default. The press at y
    // -0.1 must come out as -10, not clamped to the window.
    if (expected[i].kind != Kind::Release) {
      EXPECT_NEAR(actions[i].at.x, expected[i].at.x, 1e-4) << i;
      EXPECT_NEAR(actions[i].at.y, expected[i].at.y, 1e-4) << i;
    }
  }
}

}  // namespace
}  // namespace hangar::app
