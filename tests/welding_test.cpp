// The welding station (build index 7) on the real scene content, played
// through pointer input as a child would: carry each panel to where the drop
// hint arrow points, the hammer onto the body, the welder to each weld seam,
// then tap the next button. Also the built-in player on level 3, from the
// level select to the unlock of level 4.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/lint_stations.h"
#include "shell/game_manager.h"
#include "stations/welding.h"
#include "stations/welding_tools.h"
#include "support/auto_play.h"
#include "support/game_harness.h"
#include "support/station_test.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using expected::kWelding;
using expected::kLevelSelect;
const Vec2 kHammerRest{7.56f, -2.55f};
const Vec2 kHammerSnap{7.0714f, -0.603f};
const Vec2 kWelderRest{2.354f, -1.64f};
constexpr const char* kClosingLine = " Next Button Comes in the Scene 4 ... Welding ";

class Welding : public StationTest {
 protected:
  Welding() : StationTest(kWelding) {}
  scene4& Script() { return *Named("scene4").Get<scene4>(); }
  std::string PanelInPlay() { return Numbered("body", Script().counter); }

  // Presses `name` on its collider and carries it so that its own position
  // goes to `to`; the pointer stays down.
  void Carry(const std::string& name, Vec2 to) {
    const Vec2 grab = TouchPoint(name);
    const Vec2 hold = grab - WorldAt(name);
    pointer_.Press(grab);
    pointer_.DragTo(to + hold, 0.3);
  }
  // Presses the tool, then puts it exactly on `at` with the next drag frame:
  // without a grab offset it stands exactly where the finger is.
  void PressAndPutExactly(const std::string& name, DragTool& tool, Vec2 at) {
    pointer_.Press(TouchPoint(name));
    HoldExactlyAt(tool, at);
  }

  // The panels.
  bool WaitForPanel() { return WaitForTool("Arrow1", [this] { return PanelInPlay(); }); }
  void PlacePanel() {
    ASSERT_TRUE(WaitForPanel());
    CarryToDropHint(PanelInPlay());
  }
  void PlaceAllPanels() {
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE("panel " + std::to_string(k));
      PlacePanel();
    }
  }

  // The hammer.
  bool WaitForHammer() {
    return RunUntil([this] { return AlphaOf("Arrow2") == 1 && Named("hammer").Get<s4_Drag2>() != nullptr; });
  }
  void DropHammer() {
    ASSERT_TRUE(WaitForHammer());
    CarryToDropHint("hammer", TouchPoint("hammer") - WorldAt("hammer"));
  }

  // The welder.
  bool WaitForWelder() { return WaitForTool("Arrow3", "welder", 40); }
  void WeldNextSeam() {
    ASSERT_TRUE(WaitForWelder());
    CarryToDropHint("welder", TouchPoint("welder") - WorldAt("welder"));
  }
  void WeldAllSeams() {
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE("seam " + std::to_string(k));
      WeldNextSeam();
    }
  }

};

// ---------------------------------------------------------------- the whole station

using WholeStation = UnlockTest<Welding>;

TEST_P(WholeStation, ChildPlaysFromTheStartToTheLevelSelect) {
  SetLockBefore("Level4Lock");
  Start();
  PlaceAllPanels();
  DropHammer();
  WeldAllSeams();
  ASSERT_TRUE(WaitForLog(kClosingLine));
  RunTo(TimeOf(EventKind::Log, kClosingLine) + 2.2);  // next1 after 1 s, then a 1 s flight
  EXPECT_FLOAT_EQ(WorldAt("next").x, 3.8f);
  EXPECT_FLOAT_EQ(WorldAt("next").y, -2.25f);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(AlphaOf(Numbered("body", k) + "a"), 1) << "marker " << k << " stays shown";
  pointer_.Tap(WorldAt("next"));
  ASSERT_TRUE(RunUntil([this] { return loaded_ == kLevelSelect; }, 1));

  ExpectUnlocked();
  EXPECT_THAT(Logs(), ElementsAre(" Hammer  debug ", "Welder 1   debug", "Welder 2   debug", "Welder 3   debug",
                                  "Welder 4   debug", "Welder 5   debug", kClosingLine));
  EXPECT_EQ(Count(EventKind::Particles, "Hit5 play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "Flare play"), 5);
  EXPECT_EQ(Count(EventKind::Sound, "nicesound play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "Line5 play"), 1);
  EXPECT_THAT(Texts(EventKind::Fault), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Level4Lock, WholeStation, LockCases(), LockCaseName);

// ---------------------------------------------------------------- the panels

// A panel is placed in the drag frame that brings it within reach: that
// frame's move sees it exactly where the finger put it, already on its way out.
TEST_F(Welding, APanelIsPlacedInTheDragFrameThatBringsItWithinReach) {
  Start();
  ASSERT_TRUE(WaitForPanel());
  Object& panel = Named("body1");
  const Vec2 at = WorldAt("body1a") + Vec2{0.39f, 0.39f};
  struct Seen {
    Vec3 at;
    bool placed;
  };
  std::vector<Seen> seen;
  s4_Drag1& tool = *panel.Get<s4_Drag1>();
  tool.ActionMoveEvent.Subscribe([&] { seen.push_back({panel.WorldPosition(), panel.destroyPending()}); });
  PressAndPutExactly("body1", tool, at);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().at.x, at.x);
  EXPECT_EQ(seen.back().at.y, at.y);
  EXPECT_TRUE(seen.back().placed) << "placed on the frame it came within reach, the pointer still down";
  pointer_.Release();
  EXPECT_EQ(AlphaOf("body1a"), 1);
}

// The sixth PartsIn ends the loop: no panel moves, and the pan to the hammer
// comes 1 s later and moves after its own 0.5 s delay; the hammer follows it.
TEST_F(Welding, AfterTheFifthPanelNoMoveAndThePanComesOneSecondLater) {
  Start();
  for (int k = 1; k <= 4; ++k) PlacePanel();
  ASSERT_TRUE(WaitForPanel());
  PressAndPutExactly("body5", *Named("body5").Get<s4_Drag1>(), WorldAt("body5a"));
  const double loopEnd = world_.gameTime();
  ASSERT_EQ(Script().counter, 0);
  pointer_.Release();
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(world_.Find(Numbered("body", k)), nullptr) << "panel " << k;
  EXPECT_FALSE(Tweening("body"));
  Object& camera = Named("Main Camera");

  RunTo(loopEnd + 1.5 - 2 * kFrame);
  EXPECT_EQ(camera.WorldPosition().x, 0);
  RunTo(loopEnd + 1.5 + kFrame);
  EXPECT_GT(camera.WorldPosition().x, 0);
  EXPECT_FALSE(Tweening("hammer"));
  RunTo(loopEnd + 3.5 + kFrame);
  EXPECT_FLOAT_EQ(camera.WorldPosition().x, 4.8f);
  EXPECT_TRUE(Tweening("hammer"));
  RunTo(loopEnd + 4.5 + kFrame);
  EXPECT_FLOAT_EQ(WorldAt("hammer").x, kHammerRest.x);
  EXPECT_FLOAT_EQ(WorldAt("hammer").y, kHammerRest.y);
  EXPECT_EQ(AlphaOf("Arrow2"), 1);
}

// ---------------------------------------------------------------- the hammer

// A hammer put exactly on an edge of its zone (strict bounds) does not fire.
struct Edge {
  const char* name;
  Vec2 point;
};
void PrintTo(const Edge& edge, std::ostream* os) { *os << edge.name; }
class HammerEdge : public Welding, public ::testing::WithParamInterface<Edge> {};

TEST_P(HammerEdge, HammerOnTheEdgeGoesHome) {
  const Vec2 edge = GetParam().point;
  Start();
  PlaceAllPanels();
  ASSERT_TRUE(WaitForHammer());
  Object& hammer = Named("hammer");
  PressAndPutExactly("hammer", *hammer.Get<s4_Drag2>(), edge);
  ASSERT_TRUE(StaysOn("hammer", edge));
  EXPECT_THAT(Logs(), IsEmpty());

  pointer_.Release();
  ExpectOfferedAgain("hammer", kHammerRest, "Arrow2");
  ASSERT_NE(hammer.Get<s4_Drag2>(), nullptr);
  DropHammer();
  EXPECT_THAT(Logs(), ElementsAre(" Hammer  debug "));
}

INSTANTIATE_TEST_SUITE_P(Welding, HammerEdge,
                         ::testing::Values(Edge{"Left", {2.5f, 0}}, Edge{"Top", {4, 2.35f}},
                                           Edge{"Right", {6.7f, 0}}, Edge{"Bottom", {4, -3.12f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hammer's tool pauses its tweens on press and leaves them paused when it
// is let go short; HammerRotate resumes them when it lands.
TEST_F(Welding, HammerLetGoShortKeepsItsTweensPausedUntilItLands) {
  Start();
  PlaceAllPanels();
  ASSERT_TRUE(WaitForHammer());
  Object& hammer = Named("hammer");
  world_.tweens().Scale(hammer, {.x = 2, .y = 2}, 20);  // something still running on the hammer
  pointer_.RunSeconds(0.5);
  ASSERT_GT(hammer.localScale().x, 1);

  Carry("hammer", {10, -2});
  const float pausedAt = hammer.localScale().x;
  pointer_.Release();
  pointer_.RunSeconds(1);
  EXPECT_EQ(hammer.localScale().x, pausedAt) << "still paused after the release";
  EXPECT_FLOAT_EQ(WorldAt("hammer").x, kHammerRest.x);

  DropHammer();
  pointer_.RunSeconds(0.5);
  EXPECT_GT(hammer.localScale().x, pausedAt) << "HammerRotate resumed it";
  EXPECT_NE(hammer.localEuler().z, 0);
}

// Landed, the hammer snaps to its place and hammers for 2.5 s; then the blow,
// its rotation back to 0 and paused, it leaves 0.25 s later and the view pans back.
TEST_F(Welding, HammerHammersForTwoAndAHalfSecondsThenLeaves) {
  Start();
  PlaceAllPanels();
  DropHammer();
  const std::optional<RecordedEvent> landed = First(EventKind::Log, " Hammer  debug ");
  ASSERT_TRUE(landed);
  Object& hammer = Named("hammer");
  EXPECT_FLOAT_EQ(hammer.localPosition().x, kHammerSnap.x);
  EXPECT_FLOAT_EQ(hammer.localPosition().y, kHammerSnap.y);
  EXPECT_EQ(hammer.Get<s4_Drag2>(), nullptr);
  EXPECT_NEAR(First(EventKind::Sound, "hamersound play")->time, landed->time, 1e-6);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow2"), 0);

  RunTo(landed->time + 0.15);
  EXPECT_GT(hammer.localEuler().z, 0);
  RunTo(landed->time + 2.5 - kFrame);
  EXPECT_FALSE(First(EventKind::Particles, "Hit5 play"));
  RunTo(landed->time + 2.5 + kFrame);
  EXPECT_TRUE(First(EventKind::Particles, "Hit5 play"));
  EXPECT_TRUE(First(EventKind::Sound, "tasksound2 play"));
  EXPECT_TRUE(First(EventKind::Sound, "hamersound stop"));
  EXPECT_EQ(hammer.localEuler().z, 0);
  RunTo(landed->time + 2.75 - kFrame);
  EXPECT_EQ(hammer.localEuler().z, 0) << "the swing stays paused";
  EXPECT_FLOAT_EQ(WorldAt("hammer").x, kHammerSnap.x);
  RunTo(landed->time + 3.25 + kFrame);
  EXPECT_FLOAT_EQ(WorldAt("hammer").x, 13.0164f);
  RunTo(landed->time + 5.75 + kFrame);
  EXPECT_FLOAT_EQ(Named("Main Camera").WorldPosition().x, 0);
  EXPECT_EQ(GameManager::Instance(world_).WelderCount, 1);
  EXPECT_TRUE(Tweening("welder"));
}

// ---------------------------------------------------------------- the welder

// Each seam has its own drop hint point, zone, snap point and log line, chosen
// by WelderCount; seams 1 and 2 share the zone and the point and differ in the rest.
TEST_F(Welding, EachSeamPointsIntoItsZoneAndSnapsTheWelderToItsPlace) {
  const auto& seams = WeldSeams();
  EXPECT_EQ(seams[0].arrow, seams[1].arrow);
  EXPECT_EQ(seams[0].zone.left, seams[1].zone.left);
  EXPECT_EQ(seams[0].zone.bottom, seams[1].zone.bottom);
  EXPECT_EQ(seams[0].zone.right, seams[1].zone.right);
  EXPECT_EQ(seams[0].zone.top, seams[1].zone.top);
  EXPECT_NE(seams[0].snap, seams[1].snap);
  EXPECT_STRNE(seams[0].log, seams[1].log);

  Start();
  PlaceAllPanels();
  DropHammer();
  std::vector<Vec2> arrows;
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("seam " + std::to_string(k));
    const WeldSeam& seam = seams[static_cast<size_t>(k - 1)];
    ASSERT_TRUE(WaitForWelder());
    EXPECT_EQ(GameManager::Instance(world_).WelderCount, k);
    EXPECT_FLOAT_EQ(WorldAt("welder").x, kWelderRest.x);
    EXPECT_FLOAT_EQ(WorldAt("welder").y, kWelderRest.y);
    pointer_.Press(TouchPoint("welder"));
    EXPECT_EQ(AlphaOf("Arrow"), 1);
    EXPECT_EQ(AlphaOf("Arrow3"), 0);
    EXPECT_EQ(Named("welder").sprite()->sortingOrder, 300);
    arrows.push_back(WorldAt("Arrow"));
    EXPECT_NEAR(arrows.back().x, seam.arrow.x, 1e-4);
    EXPECT_NEAR(arrows.back().y, seam.arrow.y, 1e-4);
    const Vec2 tip = DropHintTip();
    EXPECT_TRUE(seam.zone.StrictlyContains({tip.x, tip.y, 0})) << "the drop hint points into the zone";
    pointer_.Release();

    Carry("welder", tip);
    pointer_.Release();
    EXPECT_EQ(Logs().back(), seam.log);
    EXPECT_FLOAT_EQ(Named("welder").localPosition().x, seam.snap.x);
    EXPECT_FLOAT_EQ(Named("welder").localPosition().y, seam.snap.y);
    EXPECT_EQ(Named("welder").localPosition().z, 0);
    EXPECT_EQ(Named("welder").Get<s4_Drag3>(), nullptr);
    EXPECT_EQ(Count(EventKind::Particles, "Flare play"), k);
  }
  EXPECT_EQ(arrows[0], arrows[1]);
}

// A seam's sparks last 3 s, then the welder flies back to its rest in 1 s and
// the next seam begins.
TEST_F(Welding, SparksLastThreeSecondsThenTheWelderGoesBack) {
  Start();
  PlaceAllPanels();
  DropHammer();
  WeldNextSeam();
  const double welded = First(EventKind::Log, "Welder 1   debug")->time;
  EXPECT_NEAR(First(EventKind::Sound, "sparksound play")->time, welded, 1e-6);
  RunTo(welded + 3 - kFrame);
  EXPECT_FALSE(First(EventKind::Particles, "Flare stop"));
  RunTo(welded + 3 + kFrame);
  EXPECT_NEAR(First(EventKind::Particles, "Flare stop")->time, welded + 3, 1e-6);
  EXPECT_NEAR(First(EventKind::Sound, "sparksound stop")->time, welded + 3, 1e-6);
  EXPECT_TRUE(Tweening("welder"));
  RunTo(welded + 4 + kFrame);
  EXPECT_FLOAT_EQ(WorldAt("welder").x, kWelderRest.x);
  EXPECT_FLOAT_EQ(WorldAt("welder").y, kWelderRest.y);
  EXPECT_EQ(GameManager::Instance(world_).WelderCount, 2);
}

// A welded seam keeps its bead: the mark of each seam turns from the place to
// weld into the bead when its sparks end, and stays so to the end; seams not
// yet welded still show the place.
TEST_F(Welding, EachWeldedSeamKeepsItsBeadToTheEnd) {
  auto frameOf = [this](int seam) {
    const Sprite* sprite = Named(Numbered("seamMark", seam)).sprite();
    return sprite->art->frameNames[static_cast<size_t>(sprite->frame)];
  };
  Start();
  PlaceAllPanels();
  DropHammer();
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("seam " + std::to_string(k));
    for (int seam = 1; seam <= 5; ++seam) EXPECT_EQ(frameOf(seam), seam < k ? "welded" : "mark") << seam;
    WeldNextSeam();
    EXPECT_EQ(frameOf(k), "mark") << "no bead while the sparks fly";
    ASSERT_TRUE(RunUntil([this] { return Count(EventKind::Particles, "Flare stop") == Script().counter; }, 4));
    EXPECT_EQ(frameOf(k), "welded");
  }
  ASSERT_TRUE(WaitForLog(kClosingLine));
  RunTo(TimeOf(EventKind::Log, kClosingLine) + 2.2);
  for (int seam = 1; seam <= 5; ++seam) EXPECT_EQ(frameOf(seam), "welded") << seam;
}

// With WelderCount outside 1 to 5 the welder shows no drop hint and has no zone.
TEST_F(Welding, WelderWithoutASeamInPlayHasNoHintAndNoZone) {
  Start();
  PlaceAllPanels();
  DropHammer();
  ASSERT_TRUE(WaitForWelder());
  for (int32_t outside : {0, 6}) {
    SCOPED_TRACE(outside);
    GameManager::Instance(world_).WelderCount = outside;
    Carry("welder", WeldSeams()[0].snap);
    EXPECT_EQ(AlphaOf("Arrow"), 0);
    pointer_.RunFrames(3);
    EXPECT_THAT(Logs(), ElementsAre(" Hammer  debug "));
    pointer_.Release();
    EXPECT_FLOAT_EQ(WorldAt("welder").x, kWelderRest.x);
    EXPECT_EQ(AlphaOf("Arrow3"), 1);
  }
  GameManager::Instance(world_).WelderCount = 1;
  WeldNextSeam();
  EXPECT_EQ(Logs().back(), "Welder 1   debug");
}

// The seventh WelderIn ends the welding: WelderCount goes to 0 and the welder
// leaves 1 s later, downwards in 1 s; Step20 follows its arrival.
TEST_F(Welding, AfterTheFifthSeamWelderCountIsZeroAndTheWelderLeavesOneSecondLater) {
  Start();
  PlaceAllPanels();
  DropHammer();
  WeldAllSeams();
  ASSERT_TRUE(RunUntil([this] { return Script().counter == 0; }));
  const double loopEnd = First(EventKind::Log, "Welder 5   debug")->time + 3 + 1;  // sparks, then the way back
  EXPECT_EQ(GameManager::Instance(world_).WelderCount, 0);
  EXPECT_EQ(Named("welder").Get<s4_Drag3>(), nullptr);
  EXPECT_EQ(AlphaOf("Arrow3"), 0);

  RunTo(loopEnd + 1 - 2 * kFrame);
  EXPECT_FLOAT_EQ(WorldAt("welder").y, kWelderRest.y);
  RunTo(loopEnd + 1 + kFrame);
  EXPECT_LT(WorldAt("welder").y, kWelderRest.y);
  EXPECT_FLOAT_EQ(WorldAt("welder").x, kWelderRest.x);
  RunTo(loopEnd + 2 + kFrame);
  EXPECT_FLOAT_EQ(WorldAt("welder").y, -8.3072f);
  const std::optional<RecordedEvent> closing = First(EventKind::Log, kClosingLine);
  ASSERT_TRUE(closing);
  EXPECT_NEAR(closing->time, loopEnd + 2, 1e-6);
  EXPECT_EQ(Count(EventKind::Log, kClosingLine), 1);
}

// ---------------------------------------------------------------- the built-in player

TEST(WeldingAutoPlayer, PlaysLevelThreeFromTheLevelSelectToTheUnlockOfLevelFour) {
  GameHarness game({.prefs = {{"Level2Lock", 1}, {"Level3Lock", 1}}});
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(AutoPlayLevel(game, 240));
  EXPECT_THAT(game.loads(), ElementsAre("3", "1", "7", "3"));
  EXPECT_EQ(game.Pref("Level4Lock"), 1);
  EXPECT_THAT(game.logs(), ::testing::IsSupersetOf({" Hammer  debug ", "Welder 5   debug", kClosingLine}));
  EXPECT_THAT(game.events().Texts(EventKind::Fault), IsEmpty());
}

}  // namespace
}  // namespace hangar
