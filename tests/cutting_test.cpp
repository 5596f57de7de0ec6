// The cutting station (build index 5) on the real scene content, played
// through pointer input as a child would: for each hammer blow, chalk line and
// cut, press the tool where it waits, carry it to where the drop hint arrow
// points and let go; at the end tap the next button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "shell/game_manager.h"
#include "stations/cutting.h"
#include "stations/cutting_tools.h"
#include "support/finger_play.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using expected::kCutting;
using expected::kDoorCutting;
constexpr double kFrame = FingerPlay::kFrame;
const Vec2 kHammerRest{3.0164f, -2.7952f}, kChalkRest{-1.109f, 0.0978f}, kCutterRest{-1.619f, -0.218f};
const Vec2 kBlowSnaps[] = {{0.1591f, -1.324f}, {3.1623f, -1.3605f}, {1.7413f, -2.567f}};
constexpr const char* kClosingLine = " Next Button Comes in the Scene 2 ... Cutting ";

// What the counters held when a tool was attached, or when a loop's tool left.
struct Counts {
  std::string what;
  int32_t counter, counter2, Counter1, Counter2;
  bool operator==(const Counts&) const = default;
};
void PrintTo(const Counts& c, std::ostream* os) {
  *os << c.what << " counter=" << c.counter << " counter2=" << c.counter2 << " Counter1=" << c.Counter1
      << " Counter2=" << c.Counter2;
}

class Cutting : public ::testing::Test, public FingerPlay {
 protected:
  Cutting() : FingerPlay(kCutting) {}

  void SetUp() override {
    ASSERT_TRUE(ok());
    ASSERT_TRUE(Start());
  }

  scene2& Script() { return *Named("scene2").Get<scene2>(); }
  Counts CountsNow(const std::string& what) {
    const GameManager& game = GameManager::Instance(world());
    return {what, Script().counter, Script().counter2, game.Counter1, game.Counter2};
  }

  template <class Tool>
  bool WaitFor(const std::string& tool, const std::string& arrow) {
    const bool came = WaitForTool(tool, arrow, [](Object& o) { return o.Get<Tool>() != nullptr; });
    if (came) attached_.push_back(CountsNow(tool));
    return came;
  }
  void Blow() {
    ASSERT_TRUE(WaitFor<s2_Drag1>("hammer", "Arrow1"));
    DropTool("hammer");
  }
  void Chalk() {
    ASSERT_TRUE(WaitFor<s2_Drag2>("pensil", "Arrow2"));
    DropTool("pensil");
  }
  void Cut() {
    ASSERT_TRUE(WaitFor<s2_Drag3>("cutter", "Arrow3"));
    DropTool("cutter");
  }
  void Sheet() {
    for (int k = 0; k < 3; ++k) Blow();
    for (int k = 0; k < 2; ++k) Chalk();
    for (int k = 0; k < 2; ++k) Cut();
  }

  std::vector<Counts> attached_;
};

// ---------------------------------------------------------------- the whole station

TEST_F(Cutting, ChildPlaysBothSheetsAndGoesOnToDoorCuttingWithoutUnlocking) {
  int writes = 0;
  prefs().SetWriteObserver([&writes](const std::string&, int32_t) { ++writes; });
  std::vector<Counts> leaving;   // as each loop's tool leaves
  OnEvent([&](double, EventKind kind, const std::string& text) {
    if (kind == EventKind::Log && text.find("Out") != std::string::npos) leaving.push_back(CountsNow(text));
  });
  Sheet();
  Sheet();
  ASSERT_TRUE(RunUntil([this] { return events().First(EventKind::Log, kClosingLine).has_value(); }, 120));
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(AlphaOf(Numbered("s", k)), 0) << "mark " << k << " hammered";
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("line " + std::to_string(k));
    EXPECT_EQ(AlphaOf(Numbered("sketch", k)), 1);
    Object& piece = Named(Numbered("cut", k));
    EXPECT_EQ(piece.parent(), &Named("scene2"));
    EXPECT_EQ(piece.sprite()->sortingOrder, 15);
    EXPECT_FLOAT_EQ(piece.WorldPosition().y, -5);
  }
  ASSERT_TRUE(TapNextAfter(kClosingLine, kDoorCutting));

  EXPECT_EQ(writes, 0) << "the first half of a level unlocks nothing";
  EXPECT_EQ(prefs().GetInt("Level3Lock"), 0);
  EXPECT_EQ(GameManager::Instance(world()).Counter1, 0);
  EXPECT_EQ(GameManager::Instance(world()).Counter2, 0);
  const std::vector<std::string> sheet1 = {" Sheet 1 Moving Down ", " Hammer  debug ", " Hammer  debug ",
                                           " Hammer  debug ", " Hammer Move Out 1 ", " pensil  debug ",
                                           " pensil  debug ", " Chalk Move Out 1 ", " cutter  debug ",
                                           "Metel Moving Down  = 1", " cutter  debug ", "Metel Moving Down  = 2",
                                           "Drill 1 moving Out ", " Sheet 1 Moving Up "};
  const std::vector<std::string> sheet2 = {" Sheet 2 Moving Down ", " Hammer  debug ", " Hammer  debug ",
                                           " Hammer  debug ", " Hammer Move Out 2 ", " pensil  debug ",
                                           " pensil  debug ", " Chalk Move Out 2 ", " cutter  debug ",
                                           "Metel Moving Down  = 3", " cutter  debug ", "Metel Moving Down  = 4",
                                           "Drill 2 moving Out ", " Sheet 2 Moving Up "};
  std::vector<std::string> all = sheet1;
  all.insert(all.end(), sheet2.begin(), sheet2.end());
  all.push_back(kClosingLine);
  EXPECT_THAT(Logs(), ElementsAreArray(all));
  EXPECT_THAT(events().Texts(EventKind::Log, "Metel"),
              ElementsAre("Metel Moving Down  = 1", "Metel Moving Down  = 2", "Metel Moving Down  = 3",
                          "Metel Moving Down  = 4"));
  EXPECT_THAT(Faults(), IsEmpty());

  // Each tool is attached with the counters naming the mark or line in play.
  EXPECT_THAT(attached_, ElementsAre(Counts{"hammer", 1, 0, 1, 0}, Counts{"hammer", 2, 0, 2, 0},
                                     Counts{"hammer", 3, 0, 3, 0}, Counts{"pensil", 3, 1, 3, 1},
                                     Counts{"pensil", 3, 2, 3, 2}, Counts{"cutter", 3, 1, 3, 1},
                                     Counts{"cutter", 3, 2, 3, 2}, Counts{"hammer", 4, 2, 4, 2},
                                     Counts{"hammer", 5, 2, 5, 2}, Counts{"hammer", 6, 2, 6, 2},
                                     Counts{"pensil", 0, 3, 0, 3}, Counts{"pensil", 0, 4, 0, 4},
                                     Counts{"cutter", 0, 3, 0, 3}, Counts{"cutter", 0, 4, 0, 4}));
  // What each loop leaves for the next: counter 3 between the sheets, 0 after;
  // counter2 0, 2, 2, 0 after the four line passes.
  EXPECT_THAT(leaving, ElementsAre(Counts{" Hammer Move Out 1 ", 3, 0, 3, 0},
                                   Counts{" Chalk Move Out 1 ", 3, 0, 3, 0},
                                   Counts{"Drill 1 moving Out ", 3, 2, 3, 2},
                                   Counts{" Hammer Move Out 2 ", 0, 2, 0, 2},
                                   Counts{" Chalk Move Out 2 ", 0, 2, 0, 2},
                                   Counts{"Drill 2 moving Out ", 0, 0, 0, 0}));
}

// A loop's last count issues no move: its tool stays put, and leaves 0.5 s
// after that count (which follows the end of the loop's last move).
TEST_F(Cutting, EachLoopEndsWithNoMoveAndItsToolLeavesHalfASecondLater) {
  struct End {
    const char* line;
    const char* tool;
    const char* lastMove;   // whose move ends with the count
  };
  const End ends[] = {{" Hammer Move Out 1 ", "hammer", "hammer"}, {" Chalk Move Out 1 ", "pensil", "pensil"},
                      {"Drill 1 moving Out ", "cutter", "cut2"},   {" Hammer Move Out 2 ", "hammer", "hammer"},
                      {" Chalk Move Out 2 ", "pensil", "pensil"},  {"Drill 2 moving Out ", "cutter", "cut4"}};
  Watch({"hammer", "pensil", "cutter", "cut2", "cut4"});
  struct Seen {
    double at, lastMove, toolMoved;
  };
  std::vector<Seen> seen;
  OnEvent([&](double t, EventKind kind, const std::string& text) {
    for (const End& end : ends)
      if (kind == EventKind::Log && text == end.line) seen.push_back({t, LastMoved(end.lastMove), LastMoved(end.tool)});
  });
  Sheet();
  Sheet();
  ASSERT_TRUE(RunUntil([this] { return events().First(EventKind::Log, " Sheet 2 Moving Up ").has_value(); }));
  ASSERT_EQ(seen.size(), std::size(ends));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(ends[i].line);
    EXPECT_NEAR(seen[i].at - seen[i].lastMove, 0.5, kFrame + 1e-6);
    EXPECT_LE(seen[i].toolMoved, seen[i].lastMove) << "the tool did not move after the count";
  }
}

// ---------------------------------------------------------------- the hammer

// Wherever in its rectangle the hammer is dropped, it snaps to the mark of the
// current blow; the drop hint stands 0.5 above that mark; an edge is outside.
TEST_F(Cutting, HammerDroppedAnywhereInItsRectangleSnapsToTheMarkOfTheBlow) {
  const Vec2 drops[] = {{-3.94f, -3.01f}, {2.19f, 2.04f}, {-3.94f, 2.04f}};
  for (int blow = 1; blow <= 3; ++blow) {
    SCOPED_TRACE("blow " + std::to_string(blow));
    ASSERT_TRUE(WaitFor<s2_Drag1>("hammer", "Arrow1"));
    const size_t logs = Logs().size();
    HoldExactlyAt("hammer", {2.2f, 0});
    EXPECT_EQ(Logs().size(), logs) << "x 2.2 is on the edge";
    const Vec3 mark = Named(Numbered("s", blow)).localPosition();
    EXPECT_FLOAT_EQ(WorldAt("Arrow").x, mark.x);
    EXPECT_LE(WorldAt("Arrow").y, mark.y + 0.5f + 1e-5f);
    EXPECT_GT(WorldAt("Arrow").y, mark.y + 0.3f) << "bobbing down from there";
    finger().Release();
    EXPECT_FLOAT_EQ(WorldAt("hammer").x, kHammerRest.x);

    HoldExactlyAt("hammer", drops[blow - 1]);
    finger().Release();
    ASSERT_EQ(Logs().back(), " Hammer  debug ");
    EXPECT_FLOAT_EQ(WorldAt("hammer").x, kBlowSnaps[blow - 1].x);
    EXPECT_FLOAT_EQ(WorldAt("hammer").y, kBlowSnaps[blow - 1].y);
    EXPECT_EQ(Named("hammer").Get<s2_Drag1>(), nullptr);
    EXPECT_EQ(AlphaOf("Arrow"), 0);
    EXPECT_EQ(AlphaOf("Arrow1"), 0);
    ASSERT_TRUE(RunUntil([&] { return AlphaOf(Numbered("s", blow)) == 0; }, 3)) << "the blow flattens the mark";
  }
}

// On the second sheet the counter is 4 to 6: the hammer snaps to the points
// of blows 1 to 3 but calls HammerRotate2, whose loop goes on to blow 5.
TEST_F(Cutting, WithCounterOneAtFourTheHammerCallsTheSecondSheetsStep) {
  Sheet();
  ASSERT_TRUE(WaitFor<s2_Drag1>("hammer", "Arrow1"));
  ASSERT_EQ(GameManager::Instance(world()).Counter1, 4);
  DropTool("hammer");
  EXPECT_FLOAT_EQ(WorldAt("hammer").x, kBlowSnaps[0].x);
  EXPECT_FLOAT_EQ(WorldAt("hammer").y, kBlowSnaps[0].y);
  ASSERT_TRUE(WaitFor<s2_Drag1>("hammer", "Arrow1"));
  EXPECT_EQ(attached_.back(), (Counts{"hammer", 5, 2, 5, 2}));
  EXPECT_EQ(AlphaOf("s4"), 0);
  EXPECT_EQ(AlphaOf("s5"), 1);
  EXPECT_EQ(events().Count(EventKind::Log, " Hammer Move Out 1 "), 1u);
}

// Every blow swings the hammer from upright to 70 degrees and back, 0.3 s each
// way, from the frame it lands: the paused swing of the blow before does not
// carry its angle into the next one.
TEST_F(Cutting, EveryBlowSwingsFromUprightToSeventyAndBack) {
  auto swingAt = [](double elapsed) {   // degrees, ping-pong from 0
    const double ways = elapsed / 0.3;
    const double part = ways - std::floor(ways);
    return 70 * (static_cast<int>(ways) % 2 == 0 ? part : 1 - part);
  };
  struct Swing {
    double firstAngle = -1, lowest = 360, highest = -360, worstMiss = 0;
  };
  for (int blow = 1; blow <= 6; ++blow) {
    SCOPED_TRACE("blow " + std::to_string(blow));
    if (blow == 4) {
      for (int k = 0; k < 2; ++k) Chalk();
      for (int k = 0; k < 2; ++k) Cut();
    }
    ASSERT_TRUE(WaitFor<s2_Drag1>("hammer", "Arrow1"));
    Object& hammer = Named("hammer");
    ASSERT_EQ(hammer.localEuler().z, 0) << "upright while it waits";
    HoldExactlyAt("hammer", {0, 0});
    finger().Release();
    ASSERT_EQ(Logs().back(), " Hammer  debug ");
    const double landed = events().Of(EventKind::Log).back().time;
    Swing swing;
    swing.firstAngle = hammer.localEuler().z;
    const double firstElapsed = world().gameTime() - landed;
    swing.worstMiss = std::abs(swing.firstAngle - swingAt(firstElapsed));
    ASSERT_TRUE(RunUntil([&] {
      const double elapsed = world().gameTime() - landed;
      if (elapsed >= 2.5 - kFrame / 2) return true;
      const double angle = hammer.localEuler().z;
      swing.lowest = std::min(swing.lowest, angle);
      swing.highest = std::max(swing.highest, angle);
      swing.worstMiss = std::max(swing.worstMiss, std::abs(angle - swingAt(elapsed)));
      return false;
    }, 3));
    EXPECT_LT(firstElapsed, 0.3) << "sampled on the way up";
    EXPECT_NEAR(swing.firstAngle, swingAt(firstElapsed), 1e-3);
    EXPECT_NEAR(swing.lowest, 0, 1e-3);
    EXPECT_NEAR(swing.highest, 70, 1e-3);
    EXPECT_LT(swing.worstMiss, 1e-3) << "every frame on the curve from 0";
    ASSERT_TRUE(RunUntil([&] { return AlphaOf(Numbered("s", blow)) == 0; }, 1));
    EXPECT_EQ(hammer.localEuler().z, 0) << "upright again after the blow";
  }
}

// A press pauses a tween still running on the tool. The hammer leaves it
// paused when it goes home; its next blow (HammerRotate) resumes it. The
// chalk resumes it on release.
TEST_F(Cutting, ReleasedOutsideTheHammerKeepsItsTweenPausedUntilTheBlowTheChalkResumesAtOnce) {
  auto growing = [this](const std::string& tool) {
    const float before = Named(tool).localScale().x;
    RunSeconds(0.3);
    return Named(tool).localScale().x != before;
  };
  for (int blow = 1; blow <= 3; ++blow) {
    ASSERT_TRUE(WaitFor<s2_Drag1>("hammer", "Arrow1"));
    if (blow < 3) {
      DropTool("hammer");
      continue;
    }
    Object& hammer = Named("hammer");
    world().tweens().Scale(hammer, {.x = 1.5f, .y = 1.5f}, 6);
    ASSERT_TRUE(growing("hammer"));
    HoldExactlyAt("hammer", {6, 3});
    finger().Release();
    EXPECT_FLOAT_EQ(WorldAt("hammer").x, kHammerRest.x);
    EXPECT_FLOAT_EQ(WorldAt("hammer").y, kHammerRest.y);
    EXPECT_EQ(AlphaOf("Arrow1"), 1);
    EXPECT_FALSE(growing("hammer")) << "still paused at home";
    EXPECT_EQ(hammer.localEuler().z, 0) << "the swing of the last blow stays paused too";
    DropTool("hammer");
    EXPECT_TRUE(growing("hammer")) << "HammerRotate1 resumed it";
    EXPECT_NE(hammer.localEuler().z, 0);
  }
  ASSERT_TRUE(WaitFor<s2_Drag2>("pensil", "Arrow2"));
  world().tweens().Scale(Named("pensil"), {.x = 1.5f, .y = 1.5f}, 6);
  HoldExactlyAt("pensil", {6, 3});
  finger().Release();
  EXPECT_TRUE(growing("pensil"));
}

// ---------------------------------------------------------------- chalk and cutter

// At y exactly -0.18 the chalk is outside its zone for line 1 (top edge
// -0.18) and goes home logging nothing; the cutter there is inside (top edge
// 0.18). The cutter's own rest place lies in that zone too: a press alone fires it.
TEST_F(Cutting, AtTheChalksTopEdgeTheChalkGoesHomeButTheCutterIsInside) {
  for (int blow = 0; blow < 3; ++blow) Blow();
  ASSERT_TRUE(WaitFor<s2_Drag2>("pensil", "Arrow2"));
  const size_t logs = Logs().size();
  HoldExactlyAt("pensil", {0, -0.18f});
  ASSERT_FLOAT_EQ(WorldAt("pensil").y, -0.18f);
  finger().Release();
  EXPECT_EQ(Logs().size(), logs);
  EXPECT_FLOAT_EQ(WorldAt("pensil").x, kChalkRest.x);
  EXPECT_FLOAT_EQ(WorldAt("pensil").y, kChalkRest.y);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow2"), 1);
  EXPECT_NE(Named("pensil").Get<s2_Drag2>(), nullptr);
  DropTool("pensil");
  Chalk();

  ASSERT_TRUE(WaitFor<s2_Drag3>("cutter", "Arrow3"));
  Named("cutter").SetWorldPosition({0, -0.18f, 0});
  finger().Press({0.1f, 0.02f});
  finger().RunFrames(1);
  finger().Release();
  EXPECT_EQ(Logs().back(), " cutter  debug ");
  EXPECT_FLOAT_EQ(WorldAt("cutter").x, -3.665f);
  EXPECT_FLOAT_EQ(WorldAt("cutter").y, -1.119f);

  ASSERT_TRUE(WaitFor<s2_Drag3>("cutter", "Arrow3"));
  ASSERT_EQ(GameManager::Instance(world()).Counter2, 2);
  DropTool("cutter");
  for (int blow = 0; blow < 3; ++blow) Blow();
  for (int line = 0; line < 2; ++line) Chalk();
  ASSERT_TRUE(WaitFor<s2_Drag3>("cutter", "Arrow3"));
  ASSERT_EQ(GameManager::Instance(world()).Counter2, 3);
  ASSERT_FLOAT_EQ(WorldAt("cutter").x, kCutterRest.x);
  finger().Press({kCutterRest.x + 0.1f, kCutterRest.y + 0.2f});
  finger().RunFrames(1);
  EXPECT_EQ(Logs().back(), " cutter  debug ") << "line 3 fires on the press alone";
  finger().Release();
}

// The chalk waits 0.65 s after its drop, then runs through the points of
// "path1" in their order over 5 s. The cutter shakes in place from 0.1 s,
// runs the same path from 0.65 s with the shake beside it, and goes back
// when the path ends.
TEST_F(Cutting, ChalkAndCutterRunAlongThePathOfTheirLineInItsOrder) {
  const std::vector<Vec3> path = Named("path1").path()->points;
  // Whether `tool` passes within `near` of every point of the path, one after
  // the other, until the path's time is over.
  auto runsThroughInOrder = [&](const std::string& tool, double from, float near) {
    size_t next = 0;
    RunUntil([&] {
      const Vec2 at = WorldAt(tool);
      while (next < path.size() && std::hypot(at.x - path[next].x, at.y - path[next].y) < near) ++next;
      return world().gameTime() > from + 5.65;
    });
    return next == path.size();
  };
  for (int blow = 0; blow < 3; ++blow) Blow();
  ASSERT_TRUE(WaitFor<s2_Drag2>("pensil", "Arrow2"));
  DropTool("pensil");
  const double chalkDrop = events().First(EventKind::Log, " pensil  debug ")->time;
  const Vec2 snap = WorldAt("pensil");
  RunTo(chalkDrop + 0.65 - kFrame);
  EXPECT_EQ(WorldAt("pensil"), snap) << "the chalk waits 0.65 s";
  EXPECT_TRUE(runsThroughInOrder("pensil", chalkDrop, 0.05f));
  const std::vector<RecordedEvent> sounds = events().Of(EventKind::Sound);
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back().text, "tasksound2 play") << "ChalkBack1";
  EXPECT_NEAR(sounds.back().time, chalkDrop + 5.65, 1e-6) << "the chalk goes back when its path ends";
  Chalk();

  ASSERT_TRUE(WaitFor<s2_Drag3>("cutter", "Arrow3"));
  DropTool("cutter");
  const double cutterDrop = events().First(EventKind::Log, " cutter  debug ")->time;
  const Vec2 start = WorldAt("cutter");
  RunTo(cutterDrop + 0.1 - kFrame);
  EXPECT_EQ(WorldAt("cutter"), start) << "the shake waits 0.1 s";
  bool shook = false;
  while (world().gameTime() < cutterDrop + 0.65 - 2 * kFrame) {
    RunSeconds(kFrame);
    const Vec2 at = WorldAt("cutter");
    EXPECT_LE(std::fabs(at.x - start.x), 0.04f + 1e-5f);
    EXPECT_LE(std::fabs(at.y - start.y), 0.04f + 1e-5f);
    shook = shook || !(at == start);
  }
  EXPECT_TRUE(shook);
  EXPECT_TRUE(runsThroughInOrder("cutter", cutterDrop, 0.1f));
  const std::optional<RecordedEvent> back = events().First(EventKind::Sound, "machinesound stop");
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->time, cutterDrop + 5.65, 1e-6) << "the cutter goes back when its path ends";
}

}  // namespace
}  // namespace hangar
