// The molding station (build index 4) on the real scene content, played
// through pointer input as a child would: press each mould where it waits,
// drag it to where the drop hint arrow points, tap the heating button, tap
// the next button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/tap_button.h"
#include "stations/molding.h"
#include "stations/molding_tools.h"
#include "support/station_test.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using expected::kMolding;
using expected::kLevelSelect;
const Vec2 kWaitingMould{-8.33f, -2.3843f};
const Vec2 kPouringPlace{-6.85f, 1.25f};

constexpr const char* kClosingLine = " Next Button Comes in the Scene 1 ... Molding ";

class Molding : public StationTest {
 protected:
  Molding() : StationTest(kMolding) {}

  scene1& Script() { return *Named("scene1").Get<scene1>(); }
  std::string MouldInPlay() { return Numbered("balti", Script().counter); }
  // The mould in play has come in, "Arrow1" points at it and its tool is attached.
  bool WaitForMould() { return WaitForTool("Arrow1", [this] { return MouldInPlay(); }); }
  // Presses the waiting mould, drags it to where "Arrow" points and lets go.
  void DropMould() {
    ASSERT_TRUE(WaitForMould());
    CarryToDropHint(MouldInPlay());
  }
  void DropAllMoulds() {
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE("mould " + std::to_string(k));
      DropMould();
    }
  }
  bool WaitForHeatingButton() {
    return RunUntil([this] { return AlphaOf("Arrow2") == 1 && Named("gol").Get<TapButton>()->enabled(); });
  }
  void TapHeatingButton() {
    ASSERT_TRUE(WaitForHeatingButton());
    pointer_.Tap(WorldAt("gol"));
  }
};

// ---------------------------------------------------------------- the whole station

using WholeStation = UnlockTest<Molding>;

TEST_P(WholeStation, ChildPlaysFromTheStartToTheLevelSelect) {
  SetLockBefore("Level2Lock");
  Start();
  DropAllMoulds();
  TapHeatingButton();
  ASSERT_TRUE(WaitForLog(kClosingLine));
  TapNextOnceIn(kClosingLine);  // next1 after 1 s, then a 1 s flight
  ASSERT_TRUE(RunUntil([this] { return loaded_ == kLevelSelect; }, 1));

  ExpectUnlocked();
  EXPECT_THAT(Logs(), ElementsAre("Balti  1 debug", "Balti  2 debug", "Balti  3 debug", "Balti  4 debug",
                                  "Balti  5 debug", "Balti  6 debug", kClosingLine));
  EXPECT_THAT(Texts(EventKind::Fault), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Level2Lock, WholeStation, LockCases(), LockCaseName);

// ---------------------------------------------------------------- what can go wrong

// A mould put exactly on an edge of the drop zone (strict bounds) is not
// dropped: released, it goes home and can be dragged again.
struct Edge {
  const char* name;
  Vec2 point;
};
void PrintTo(const Edge& edge, std::ostream* os) { *os << edge.name; }
class ZoneEdge : public Molding, public ::testing::WithParamInterface<Edge> {};

TEST_P(ZoneEdge, MouldOnTheEdgeGoesHomeAndCanBeDraggedAgain) {
  const Vec2 edge = GetParam().point;
  Start();
  ASSERT_TRUE(WaitForMould());
  Object& mould = Named("balti1");
  // Grabbed at its own position (no grab offset), the mould goes exactly where the finger goes.
  pointer_.Press(WorldAt("balti1"));
  pointer_.MoveTo(edge);
  ASSERT_TRUE(StaysOn("balti1", edge));
  EXPECT_THAT(Logs(), IsEmpty());

  pointer_.Release();
  ExpectOfferedAgain("balti1", kWaitingMould, "Arrow1");
  ASSERT_NE(mould.Get<s1_Drag1>(), nullptr);

  DropMould();
  EXPECT_THAT(Logs(), ElementsAre("Balti  1 debug"));
  EXPECT_FLOAT_EQ(mould.WorldPosition().x, kPouringPlace.x);
  EXPECT_FLOAT_EQ(mould.WorldPosition().y, kPouringPlace.y);
}

INSTANTIATE_TEST_SUITE_P(Molding, ZoneEdge,
                         ::testing::Values(Edge{"Right", {-0.25f, 0}}, Edge{"Top", {-3, 3.2f}},
                                           Edge{"Left", {-7.9f, 0}}, Edge{"Bottom", {-3, -4.9f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A quick swipe from the waiting mould: the finger goes down on it and has
// moved on before the frame runs. The mould is taken where the finger went
// down, with the grab offset of that point, and follows to where it moved.
TEST_F(Molding, AQuickSwipeFromTheMouldTakesItWhereTheFingerWentDown) {
  struct Case {
    const char* what;
    Vec2 grab;   // from the mould's position
    Vec2 to;     // where the finger is when the frame runs
    bool dropped;
  };
  const Case cases[] = {
      {"into the drop zone", {0, 0}, {-7.43f, -2.38f}, true},
      {"held off its middle, out of the zone", {0.2f, 0.3f}, {2, -2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    events_.Clear();
    ASSERT_TRUE(WaitForMould());
    const Vec2 down = WorldAt("balti1") + c.grab;
    world_.input().Press(pointer_.pointerId(), pointer_.ScreenAt(down), down);
    world_.input().Move(pointer_.pointerId(), pointer_.ScreenAt(c.to), c.to);
    pointer_.RunFrames(1);
    if (c.dropped) {
      EXPECT_THAT(Logs(), ElementsAre("Balti  1 debug"));
    } else {
      EXPECT_THAT(Logs(), IsEmpty());
      EXPECT_NEAR(WorldAt("balti1").x, c.to.x - c.grab.x, 1e-4);
      EXPECT_NEAR(WorldAt("balti1").y, c.to.y - c.grab.y, 1e-4);
    }
    world_.input().Release(pointer_.pointerId());
    pointer_.RunFrames(1);
  }
}

// One pour: the tilt waits 0.1 s after the drop, the piece waits 0.3 s after
// the tilt, and the mould straightens only once the piece has landed.
TEST_F(Molding, PourRunsTiltThenPieceThenStraighten) {
  Start();
  ASSERT_TRUE(WaitForMould());
  pointer_.Press(WorldAt("balti1"));
  ASSERT_TRUE(RunUntil([this] {
    pointer_.MoveTo(DropHintTip());
    return !Logs().empty();
  }, 1));
  const double drop = First(EventKind::Log, "Balti  1 debug")->time;
  Object& mould = Named("balti1");
  Object& piece = Named("piece1");
  auto tilt = [&] { return mould.localEuler().z; };

  RunTo(drop + 0.1 - kFrame);
  EXPECT_EQ(tilt(), 0) << "the tilt waits 0.1 s";
  RunTo(drop + 0.1 + kFrame);
  EXPECT_LT(tilt(), 0);

  RunTo(drop + 1.1 + kFrame);
  EXPECT_FLOAT_EQ(tilt(), -85);
  EXPECT_EQ(piece.parent(), &Named("scene1"));
  const Vec3 poured = piece.WorldPosition();
  RunTo(drop + 1.4 - kFrame);
  EXPECT_EQ(piece.WorldPosition(), poured) << "the piece waits 0.3 s after the tilt";
  RunTo(drop + 1.4 + kFrame);
  EXPECT_NE(piece.WorldPosition(), poured);

  RunTo(drop + 2.1 + kFrame);
  const Vec3 body = Named("body").localPosition();
  EXPECT_FLOAT_EQ(piece.WorldPosition().x, body.x - 0.3f);
  EXPECT_FLOAT_EQ(piece.WorldPosition().y, body.y + 0.3f);
  const std::optional<RecordedEvent> landed = First(EventKind::Sound, "tasksound2 play");
  ASSERT_TRUE(landed);
  EXPECT_NEAR(landed->time, drop + 2.1, 1e-6);
  EXPECT_TRUE(First(EventKind::Particles, "spiral1 play"));
  RunTo(drop + 2.2 - kFrame);
  EXPECT_FLOAT_EQ(tilt(), -85) << "the mould straightens 0.1 s after the piece landed";
  RunTo(drop + 2.2 + kFrame);
  EXPECT_GT(tilt(), -85);
  RunTo(drop + 3.2 + kFrame);
  EXPECT_FLOAT_EQ(tilt(), 0);
  EXPECT_TRUE(world_.tweens().IsTweening(piece)) << "the spin runs on by its own speed";
}

// The seventh BaltiIn ends the loop: no mould moves, and the pan back starts
// 1 s later and moves only after its own 2 s delay.
TEST_F(Molding, AfterTheSixthMouldThePanBackWaitsThreeSeconds) {
  Start();
  DropAllMoulds();
  ASSERT_TRUE(RunUntil([this] { return Script().counter == 0; }));
  const double loopEnd = world_.gameTime();
  Object& camera = Named("Main Camera");
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(world_.tweens().IsTweening(Named(Numbered("balti", k)))) << k;

  RunTo(loopEnd + 3 - 2 * kFrame);
  EXPECT_FLOAT_EQ(camera.WorldPosition().x, -4.8f);
  RunTo(loopEnd + 3 + kFrame);
  EXPECT_GT(camera.WorldPosition().x, -4.8f);
  EXPECT_EQ(AlphaOf("Arrow2"), 0);
  RunTo(loopEnd + 4.5 + kFrame);
  EXPECT_FLOAT_EQ(camera.WorldPosition().x, 4.8f);
  EXPECT_EQ(AlphaOf("Arrow2"), 1);
  EXPECT_TRUE(Named("gol").Get<TapButton>()->enabled());
  EXPECT_TRUE(Named("gol").collider()->enabled);
}

// "gol" does nothing until GolBtnTrue enables it, and heats the body only once.
TEST_F(Molding, HeatingButtonWorksOnlyWhenEnabledAndOnce) {
  Start();
  pointer_.RunSeconds(0.5);
  pointer_.Tap(WorldAt("gol"));
  pointer_.RunSeconds(1);
  EXPECT_EQ(Count(EventKind::Sound, "tasksound play"), 0);
  EXPECT_EQ(Count(EventKind::Particles, "Hit3 play"), 0);
  EXPECT_EQ(Named("hotLayer").localScale().x, 0);

  DropAllMoulds();
  TapHeatingButton();
  pointer_.RunSeconds(1);
  EXPECT_EQ(AlphaOf("Arrow2"), 0);
  EXPECT_FALSE(Named("gol").Get<TapButton>()->enabled());
  pointer_.Tap(WorldAt("gol"));
  pointer_.RunSeconds(1);
  EXPECT_EQ(Count(EventKind::Sound, "tasksound play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "Hit3 play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "sprayP play"), 1);
}

// The fade stops on the first pass that finds "hotLayer" below alpha 0, and
// Step20 comes 1 s after that pass (0.035 s after the last change).
TEST_F(Molding, FadeStopsBelowZeroAndStep20FollowsOneSecondLater) {
  Start();
  DropAllMoulds();
  TapHeatingButton();
  float lastAlpha = AlphaOf("hotLayer");
  double lastChange = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (AlphaOf("hotLayer") != lastAlpha) {
      lastAlpha = AlphaOf("hotLayer");
      lastChange = world_.gameTime();
    }
    return First(EventKind::Log, kClosingLine).has_value();
  }));
  const double step20 = First(EventKind::Log, kClosingLine)->time;
  EXPECT_GT(step20 - lastChange, 1.035 - kFrame);
  EXPECT_LE(step20 - lastChange, 1.035 + 1e-6);
  EXPECT_LT(AlphaOf("hotLayer"), 0);
  EXPECT_GT(AlphaOf("hotLayer"), -0.005f - 1e-5f);
  EXPECT_GT(AlphaOf("CoolLayer"), 1);
  EXPECT_LT(AlphaOf("CoolLayer"), 1.005f + 1e-5f);

  const float hot = AlphaOf("hotLayer"), cool = AlphaOf("CoolLayer");
  pointer_.RunSeconds(3);
  EXPECT_EQ(AlphaOf("hotLayer"), hot);
  EXPECT_EQ(AlphaOf("CoolLayer"), cool);
}

// The closing: one Step20 line, next1 1 s later with the celebration, and the
// next button pulsing from the moment it starts flying in, for as long as the scene lives.
TEST_F(Molding, NextButtonPulsesAsItFliesIn) {
  Start();
  DropAllMoulds();
  TapHeatingButton();
  ASSERT_TRUE(RunUntil([this] { return First(EventKind::Log, kClosingLine).has_value(); }));
  const double next1 = First(EventKind::Log, kClosingLine)->time + 1;
  Object& next = Named("next");
  const Vec3 waiting = next.WorldPosition();
  const Vec3 restScale = next.localScale();

  RunTo(next1 + 0.25);
  ASSERT_TRUE(First(EventKind::Sound, "goodsound play"));
  EXPECT_NEAR(First(EventKind::Sound, "goodsound play")->time, next1, 1e-6);
  EXPECT_NEAR(First(EventKind::Particles, "Line2 play")->time, next1, 1e-6);
  EXPECT_GT(next.WorldPosition().y, waiting.y);
  EXPECT_GT(next.localScale().x, restScale.x) << "the pulse runs with the flight";

  RunTo(next1 + 1 + kFrame);
  EXPECT_FLOAT_EQ(next.WorldPosition().x, 8.051f);
  EXPECT_FLOAT_EQ(next.WorldPosition().y, -0.35f);
  RunTo(next1 + 10);
  const float pulse = next.localScale().x;
  pointer_.RunFrames(6);
  EXPECT_NE(next.localScale().x, pulse) << "still pulsing";
  EXPECT_EQ(Count(EventKind::Log, kClosingLine), 1);
}

// ---------------------------------------------------------------- the example script

// The README's example: the runner plays level 1 from its timed input script.
TEST(ExampleScript, PlaysLevelOneInTheHeadlessRunner) {
  const std::filesystem::path script =
      std::filesystem::path(HANGAR_CONTENT_DIR).parent_path() / "scripts" / "examples" / "level1.script";
  const std::string command = std::string(HANGAR_BINARY) + " --headless --scene 4 --script " + script.string() +
                              " --trace 2>&1";
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::vector<std::string> molding;  // the trace up to the load of the level select
  bool leftForLevelSelect = false;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, run)) {
    std::string line(buffer);
    line.pop_back();
    if (leftForLevelSelect) continue;
    molding.push_back(line.substr(line.find(' ') + 1));
    leftForLevelSelect = line.ends_with(" load 3");
  }
  ASSERT_EQ(pclose(run), 0);
  ASSERT_TRUE(leftForLevelSelect);

  std::vector<std::string> logs;
  for (const std::string& line : molding)
    if (line.starts_with("log ")) logs.push_back(line.substr(4));
  EXPECT_THAT(logs, ElementsAre("Balti  1 debug", "Balti  2 debug", "Balti  3 debug", "Balti  4 debug",
                                "Balti  5 debug", "Balti  6 debug", " Next Button Comes in the Scene 1 ... Molding "));
  ASSERT_GE(molding.size(), 2u);
  EXPECT_EQ(molding[molding.size() - 2], "pref Level2Lock 1") << "the unlock is written before the load";
  EXPECT_THAT(molding, Not(::testing::Contains(HasSubstr("fault"))));
}

}  // namespace
}  // namespace hangar
