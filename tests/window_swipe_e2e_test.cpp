// Quick swipes through the window's own pointer path: real SDL mouse and touch
// events, queued as SDL queues them, mapped by the window's pointer mapper and
// routed into the game as the window routes them, on the real molding station.
// A finger that goes down on the waiting mould and moves on before the next
// frame takes the mould where it went down and carries it into the drop place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "frontend/pointer_router.h"
#include "platform/world.h"
#include "support/game_harness.h"
#include "window/pointers.h"

namespace hangar::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kMolding = 4;
constexpr float kWidth = 1280, kHeight = 720;
const Vec2 kWaitingMould{-8.33f, -2.3843f};
const Vec2 kInTheDropPlace{-7.43f, -2.38f};   // inside the mould's drop zone, 0.9 to the right

class WindowSwipe : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_TRUE(game_.ok());
    game_.world().screen().width = static_cast<int>(kWidth);
    game_.world().screen().height = static_cast<int>(kHeight);
    game_.LoadScene(kMolding);
    // The first mould has come in and waits with its hint arrow.
    ASSERT_TRUE(game_.RunUntil([this] { return game_.AlphaOf("Arrow1") == 1; }, 10));
    game_.RunSeconds(0.1);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // The window's pixel at a world point (the camera as the station has it now).
  SDL_Point Pixel(Vec2 world) {
    const Vec2 p = game_.world().WorldToScreen({world.x, world.y, 0});
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
  static SDL_Event Mouse(Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = at.x;
      e.motion.y = at.y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = at.x;
      e.button.y = at.y;
    }
    return e;
  }
  SDL_Event Finger(Uint32 type, Vec2 world) {
    const Vec2 p = game_.world().WorldToScreen({world.x, world.y, 0});
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = p.x / kWidth;
    e.tfinger.y = p.y / kHeight;
    return e;
  }

  // Queues the events as SDL does, then hands all that come out to the game, as the window does between frames.
  void Deliver(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (auto action = mapper_.Map(e)) router_.Route(game_.world(), *action);
  }

  std::vector<std::string> Drops() const {
    std::vector<std::string> drops;
    for (const std::string& line : game_.logs())
      if (line.starts_with("Balti")) drops.push_back(line);
    return drops;
  }

  GameHarness game_;
  PointerMapper mapper_{[](float x, float y) { return Vec2{x * kWidth, y * kHeight}; }};
  PointerRouter router_{{}};
};

TEST_F(WindowSwipe, AMouseSwipeFromTheMouldWithinOneFrameDropsIt) {
  Deliver({Mouse(SDL_MOUSEBUTTONDOWN, Pixel(kWaitingMould)), Mouse(SDL_MOUSEMOTION, Pixel(kInTheDropPlace))});
  game_.RunSeconds(1.0 / 60);
  EXPECT_THAT(Drops(), ElementsAre("Balti  1 debug"));
}

TEST_F(WindowSwipe, ATouchSwipeFromTheMouldWithinOneFrameDropsIt) {
  Deliver({Finger(SDL_FINGERDOWN, kWaitingMould), Finger(SDL_FINGERMOTION, kInTheDropPlace)});
  game_.RunSeconds(1.0 / 60);
  EXPECT_THAT(Drops(), ElementsAre("Balti  1 debug"));
}

// The finger lifts short of the drop place and comes down on the mould again,
// swiping on, all within one frame: the mould goes home, and the new press,
// a frame later, takes it there and carries it in.
TEST_F(WindowSwipe, AReleaseAndASwipeWithinOneFrameDropsTheMouldAFrameLater) {
  const Vec2 short_of_it{-8.33f, 0};   // above the mould, outside its drop zone (x > -7.9)
  Deliver({Mouse(SDL_MOUSEBUTTONDOWN, Pixel(kWaitingMould)), Mouse(SDL_MOUSEMOTION, Pixel(short_of_it))});
  game_.RunSeconds(1.0 / 60);
  ASSERT_THAT(Drops(), IsEmpty());
  Deliver({Mouse(SDL_MOUSEBUTTONUP, Pixel(short_of_it)), Mouse(SDL_MOUSEMOTION, Pixel(kWaitingMould)),
           Mouse(SDL_MOUSEBUTTONDOWN, Pixel(kWaitingMould)), Mouse(SDL_MOUSEMOTION, Pixel(kInTheDropPlace))});
  game_.RunSeconds(1.0 / 60);
  EXPECT_THAT(Drops(), IsEmpty()) << "the release comes first: the mould goes home";
  game_.RunSeconds(1.0 / 60);
  EXPECT_THAT(Drops(), ElementsAre("Balti  1 debug"));
}

}  // namespace
}  // namespace hangar::app
