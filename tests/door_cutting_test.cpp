// The door and window cutting station (build index 6) on the real scene
// content, played through pointer input as a child would: the chalk for the
// door and five windows, then the cutter along the same six lines, then the
// next button. And level 2 played by the built-in player from the level select.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "platform/prefs.h"
#include "shell/game_manager.h"
#include "stations/door_cutting.h"
#include "stations/door_cutting_tools.h"
#include "support/game_harness.h"
#include "support/finger_play.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using expected::kDoorCutting;
using expected::kLevelSelect;
// Where each tool stands while it waits, and where it must return after a release that did not
// count.
const Vec2 kChalkRest{-3.86f, 0.1645f}, kCutterRest{-4.26f, -0.3f};
const Vec2 kWhereLine2Is{-1.264f, -0.884f};   // the middle of the second window
constexpr const char* kClosingLine = " Next Button COmes in The Scene 3 .... Door  +  Windows Cutting ";

// Everything is public because WholeStation creates this as a local object, which lets it set a
// preference before Start, while DoorCuttingEdges inherits it as part of its fixture.
class DoorCutting : public FingerPlay {
 public:
  DoorCutting() : FingerPlay(kDoorCutting) {}

  scene3& Script() { return *Named("scene3").Get<scene3>(); }

  // The tool counts as ready only once its drag component is attached. The line number is recorded
  // at that moment and only if the tool came, so a wait that fails leaves no entry in lines_.
  bool WaitForChalk() {
    const bool came = WaitForTool("pensil", "Arrow1", [](Object& o) { return o.Get<s3_Drag2>() != nullptr; });
    if (came) lines_.push_back(Script().counter2);
    return came;
  }
  bool WaitForCutter() {
    const bool came = WaitForTool("cutter", "Arrow2", [](Object& o) { return o.Get<s3_Drag3>() != nullptr; });
    if (came) lines_.push_back(Script().counter2);
    return came;
  }
  // A failed assert returns from this helper only, not from the test that called it, so the steps
  // after it still run.
  void Chalk() {
    ASSERT_TRUE(WaitForChalk());
    DropTool("pensil");
  }
  void Cut() {
    ASSERT_TRUE(WaitForCutter());
    DropTool("cutter");
  }

  std::vector<int32_t> lines_;   // counter2 at each attach
};

// ---------------------------------------------------------------- the whole station

class WholeStation : public ::testing::TestWithParam<std::optional<int32_t>> {};

TEST_P(WholeStation, ChildCutsTheDoorAndWindowsAndOpensLevelThree) {
  DoorCutting play;
  ASSERT_TRUE(play.ok());
  const std::optional<int32_t> before = GetParam();
  // The key is written before the observer is installed, so this write is not counted among those
  // of the station.
  if (before) {
    ASSERT_TRUE(play.prefs().SetInt("Level3Lock", *before));
  }
  int writes = 0;
  play.prefs().SetWriteObserver([&writes](const std::string&, int32_t) { ++writes; });
  ASSERT_TRUE(play.Start());
  for (int line = 1; line <= 6; ++line) play.Chalk();
  for (int line = 1; line <= 6; ++line) play.Cut();
  ASSERT_TRUE(play.RunUntil([&] { return play.events().First(EventKind::Log, kClosingLine).has_value(); }));
  // The state of the pieces and counters is checked before the tap on the next button, while the
  // station is still the scene being played.
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("line " + std::to_string(k));
    EXPECT_EQ(play.AlphaOf(Numbered("sketch", k)), 1);
    Object& piece = play.Named(Numbered("cut", k));
    EXPECT_EQ(piece.parent(), &play.Named("scene3"));
    EXPECT_EQ(piece.sprite()->sortingOrder, 15);
    EXPECT_FLOAT_EQ(piece.WorldPosition().y, -5);
  }
  EXPECT_EQ(GameManager::Instance(play.world()).Counter2, 0);
  EXPECT_EQ(play.Script().counter2, 0);
  ASSERT_TRUE(play.TapNextAfter(kClosingLine, kLevelSelect));

  EXPECT_EQ(play.prefs().GetInt("Level3Lock"), 1);
  EXPECT_EQ(writes, before ? 0 : 1) << "a key already at 1 is left alone";
  // The count runs from 1 to 6 for the chalk and starts again at 1 for the cutter, so it has to be
  // reset between the two passes.
  EXPECT_THAT(play.lines_, ElementsAreArray({1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
  std::vector<std::string> logs = {" Sheet 1 Moving Down "};
  for (int k = 1; k <= 6; ++k) logs.push_back(" pensil  debug ");
  logs.push_back(" Chalk Move Out 1 ");
  // Each cut piece must fall before the cutter is dropped for the next line, which is why the two
  // messages alternate instead of coming in two blocks.
  for (int k = 1; k <= 6; ++k) {
    logs.push_back(" cutter  debug ");
    logs.push_back("Metel Moving Down  = " + std::to_string(k));
  }
  for (const char* line : {"Drill 1 moving Out ", " Sheet 1 Moving Up ", kClosingLine}) logs.push_back(line);
  EXPECT_THAT(play.Logs(), ElementsAreArray(logs));
  EXPECT_THAT(play.Faults(), IsEmpty());
}

// The empty value stands for a player without the key and 1 for one who already has it; the lambda
// turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(Level3Lock, WholeStation, ::testing::Values(std::nullopt, std::optional<int32_t>(1)),
                         [](const auto& info) { return std::string(info.param ? "AlreadyOpen" : "Fresh"); });

// ---------------------------------------------------------------- what can go wrong

class DoorCuttingEdges : public ::testing::Test, public DoorCutting {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ok());
    ASSERT_TRUE(Start());
  }
};

// A tool held exactly on an edge of its zone (strict bounds) does nothing
// and goes home on release; then it is dropped where the hint points.
TEST_F(DoorCuttingEdges, AToolOnTheEdgeOfItsZoneGoesHome) {
  const Vec2 edges[] = {{-1.5f, -1}, {-0.8f, -0.022f}, {-0.8f, -0.022f}};   // lines 1, 2, 3
  struct Tool {
    const char* name;
    const char* arrow;
    const char* log;
    Vec2 rest;
  };
  for (const Tool& tool : {Tool{"pensil", "Arrow1", " pensil  debug ", kChalkRest},
                           Tool{"cutter", "Arrow2", " cutter  debug ", kCutterRest}}) {
    for (int line = 1; line <= 6; ++line) {
      SCOPED_TRACE(std::string(tool.name) + " line " + std::to_string(line));
      // The name is compared as a std::string because comparing two char pointers would compare
      // addresses, not text.
      ASSERT_TRUE(tool.name == std::string("pensil") ? WaitForChalk() : WaitForCutter());
      if (line <= 3) {
        const Vec2 edge = edges[line - 1];
        // Counted before the hold, so a tool that fires while still being dragged is noticed as
        // well as one that fires on release.
        const size_t logs = Logs().size();
        HoldExactlyAt(tool.name, edge);
        // The strict bound is tested only if the tool stands exactly on it; a small drag offset
        // would put it inside or outside and prove nothing.
        ASSERT_FLOAT_EQ(WorldAt(tool.name).x, edge.x);
        ASSERT_FLOAT_EQ(WorldAt(tool.name).y, edge.y);
        finger().Release();
        EXPECT_EQ(Logs().size(), logs);
        EXPECT_FLOAT_EQ(WorldAt(tool.name).x, tool.rest.x);
        EXPECT_FLOAT_EQ(WorldAt(tool.name).y, tool.rest.y);
        // The tool's own arrow is showing again, so the same line can be tried once more by the
        // drop below.
        EXPECT_EQ(AlphaOf(tool.arrow), 1);
      }
      DropTool(tool.name);
      EXPECT_EQ(Logs().back(), tool.log);
    }
  }
}

// Lines 2 and 3 share a rectangle: the counter decides the snap point, so a
// tool for line 3 dropped where line 2 is snaps to the start of line 3.
TEST_F(DoorCuttingEdges, InTheRectangleSharedWithLineTwoTheToolsForLineThreeSnapToLineThree) {
  for (int k = 1; k <= 2; ++k) Chalk();
  ASSERT_TRUE(WaitForChalk());
  ASSERT_EQ(GameManager::Instance(world()).Counter2, 3);
  HoldExactlyAt("pensil", kWhereLine2Is);
  finger().Release();
  EXPECT_EQ(Logs().back(), " pensil  debug ");
  // Dropped at x -1.264, the chalk must land at -0.5, so the snap point comes from the counter and
  // not from the nearest line.
  EXPECT_FLOAT_EQ(WorldAt("pensil").x, -0.5f);
  EXPECT_FLOAT_EQ(WorldAt("pensil").y, -0.7f);

  for (int k = 4; k <= 6; ++k) Chalk();
  for (int k = 1; k <= 2; ++k) Cut();
  ASSERT_TRUE(WaitForCutter());
  ASSERT_EQ(GameManager::Instance(world()).Counter2, 3);
  HoldExactlyAt("cutter", kWhereLine2Is);
  finger().Release();
  EXPECT_EQ(Logs().back(), " cutter  debug ");
  EXPECT_FLOAT_EQ(WorldAt("cutter").x, -0.5063f);
  EXPECT_FLOAT_EQ(WorldAt("cutter").y, -0.7689f);
}

// ---------------------------------------------------------------- level 2 by the built-in player

TEST(Level2, TheBuiltInPlayerPlaysBothStationsFromTheLevelSelectAndOpensLevelThree) {
  GameHarness game({.prefs = {{"Level2Lock", 1}}});
  ASSERT_TRUE(game.ok());
  game.LoadScene(kLevelSelect);
  auto player = app::MakeAutoPlayer();
  ASSERT_NE(player, nullptr);
  // The level select is also the first scene loaded, so the last load being "3" is already true at
  // the start; the opened lock tells the return from the beginning.
  const auto backOnTheLevelSelect = [&] {
    const std::vector<std::string> loads = game.loads();
    return !loads.empty() && loads.back() == "3" && game.Pref("Level3Lock") == 1;
  };
  // The limit is 600 seconds of game time, which advances only through the Frame call in the body.
  for (double end = game.world().gameTime() + 600; game.world().gameTime() < end && !player->finished();) {
    // The player acts before the frame is run, so that frame already sees its input.
    player->BeforeFrame(game.world());
    game.world().Frame(GameHarness::kFrame);
    // Stopping here keeps the player from starting another level, which would add loads to the
    // list checked below.
    if (backOnTheLevelSelect()) break;
  }
  // A player that finished on its own ended the loop before the goal was reached, and its summary
  // is printed to tell why.
  EXPECT_FALSE(player->finished()) << player->summary();
  EXPECT_THAT(game.loads(), ElementsAreArray({"3", "1", "5", "6", "3"}));
  EXPECT_EQ(game.Pref("Level3Lock"), 1);
  // The lock must be written exactly once, not merely end up at 1.
  EXPECT_EQ(game.events().Texts(EventKind::Pref, "Level3Lock").size(), 1u);
  EXPECT_THAT(game.events().Texts(EventKind::Fault), IsEmpty());
}

}  // namespace
}  // namespace hangar
