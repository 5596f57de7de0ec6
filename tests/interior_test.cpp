// The interior-decoration station (build index 10) on the real scene content,
// played through pointer input as a child would: each chair dragged from the
// aisle to where the drop hint arrow points, then the drill to each screw the
// up arrow marks, then the next button, which goes on to the seats.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/game_manager.h"
#include "stations/interior.h"
#include "stations/interior_tools.h"
#include "support/auto_play.h"
#include "support/game_harness.h"
#include "support/station_test.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using expected::kInterior;
using expected::kSeats;
const Vec2 kDrillRest{-0.75f, -1.25f};
const Vec2 kDrillGrip{0.85f, -0.95f};   // the middle of the drill's collider, from its tip
constexpr float kDrillAway = -8.9063f;
constexpr const char* kClosingLine = " Next Button Comes in the Scene 8 .... Interiour Decoration ";
const std::vector<std::string> kDrillLines = {" drill 1  debug ", " drill  2  debug ", " drill 3  debug ",
                                              " drill 4  debug "};

class Interior : public StationTest {
 protected:
  Interior() : StationTest(kInterior) {}
  scene8& Script() { return *Named("scene8").Get<scene8>(); }
  int32_t DrillCount() { return GameManager::Instance(world_).DrillCount; }

  std::string ChairInPlay() { return Numbered("chair", Script().counter); }
  bool WaitForChair() { return WaitForTool("Arrow1", [this] { return ChairInPlay(); }); }
  void PlaceChair() {
    ASSERT_TRUE(WaitForChair());
    const int k = Script().counter;
    CarryToDropHint(Numbered("chair", k));
    ASSERT_EQ(AlphaOf(Numbered("chair", k) + "a"), 1) << "chair " << k << " landed";
  }
  void PlaceAllChairs() {
    for (int k = 1; k <= 11; ++k) {
      SCOPED_TRACE("chair " + std::to_string(k));
      PlaceChair();
    }
  }
  bool WaitForDrill() { return WaitForTool("Arrow2", "drill"); }
  void DriveScrew() {
    ASSERT_TRUE(WaitForDrill());
    CarryToDropHint("drill", kDrillGrip);
  }
  // The drill's tool is held; the next drag frame puts the drill's tip exactly on `at`.
  void HoldDrillAt(Vec2 at) {
    ASSERT_TRUE(WaitForDrill());
    pointer_.Press(WorldAt("drill") + kDrillGrip);
    const Vec2 screw = WorldAt(Numbered("screw", DrillCount()));
    EXPECT_FLOAT_EQ(WorldAt("Arrowup").x, screw.x) << "the up arrow points at the screw in play";
    EXPECT_FLOAT_EQ(WorldAt("Arrowup").y, screw.y - 0.65f);
    EXPECT_EQ(AlphaOf("Arrowup"), 1);
    EXPECT_EQ(AlphaOf("Arrow2"), 0);
    s8_Drag2* tool = Named("drill").Get<s8_Drag2>();
    ASSERT_NE(tool, nullptr);
    HoldExactlyAt(*tool, at);
  }
  // As HoldDrillAt, where the drill does not fire.
  void HoldDrillIdleAt(Vec2 at) {
    HoldDrillAt(at);
    ASSERT_TRUE(StaysOn("drill", at));
  }
  void ExpectDrillHomeAndWaiting() {
    ExpectOfferedAgain("drill", kDrillRest, "Arrow2", "Arrowup");
    EXPECT_NE(Named("drill").Get<s8_Drag2>(), nullptr);
  }

};

// ---------------------------------------------------------------- the whole station

TEST_F(Interior, ChildPlacesTheChairsDrivesTheScrewsAndGoesOnToTheSeatsUnlockingNothing) {
  int writes = 0;
  profile_.prefs().SetWriteObserver([&writes](const std::string&, int32_t) { ++writes; });
  Start();
  PlaceAllChairs();
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("screw " + std::to_string(k));
    DriveScrew();
  }
  const std::optional<double> closing = WaitForLog(kClosingLine);
  ASSERT_TRUE(closing);
  RunTo(*closing + 2.2);  // next1 after 1 s, then a 1 s flight
  EXPECT_FLOAT_EQ(WorldAt("next").x, 3.5f);
  EXPECT_FLOAT_EQ(WorldAt("next").y, -2.5f);
  EXPECT_EQ(Count(EventKind::Sound, "nicesound play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "Line1 play"), 1);
  for (int k = 1; k <= 11; ++k) {
    EXPECT_FALSE(Exists(Numbered("chair", k))) << k;
    EXPECT_EQ(AlphaOf(Numbered("chair", k) + "a"), 1) << k;
  }
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(AlphaOf(Numbered("screw", k)), 0) << k;
    EXPECT_EQ(AlphaOf(Numbered("ss", k)), 1) << k;
  }
  EXPECT_EQ(DrillCount(), 0);
  EXPECT_FLOAT_EQ(WorldAt("drill").y, kDrillAway);

  pointer_.Tap(WorldAt("next"));
  ASSERT_TRUE(RunUntil([this] { return world_.sceneIndex() == kSeats; }, 1));
  std::vector<std::string> expected = kDrillLines;
  expected.push_back(kClosingLine);
  EXPECT_EQ(Logs(), expected);
  EXPECT_EQ(loads_.back(), kSeats);
  EXPECT_EQ(writes, 0) << "the first half of the level unlocks nothing";
  EXPECT_EQ(profile_.prefs().GetInt("Level7Lock"), 0);
}

// ---------------------------------------------------------------- the chairs

// Each chair is greeted by its own sound and burst.
TEST_F(Interior, EachChairIsGreetedByItsOwnSoundAndBurst) {
  Start();
  PlaceAllChairs();
  const std::vector<std::string> sounds = events_.Texts(EventKind::Sound, "");
  std::vector<std::string> greetings;
  for (const std::string& s : sounds)
    if (s != "click play") greetings.push_back(s);
  EXPECT_THAT(greetings, ElementsAre("bestsound play", "coolsound play", "awesomesound play", "goodworksound play",
                                     "funtasticsound play", "niceworksound play", "supersound play",
                                     "didsound play", "bestsound play", "goodworksound play", "bestsound play"));
  EXPECT_THAT(events_.Texts(EventKind::Particles),
              ElementsAre("Hit1 play", "Hit2 play", "spiral6 play", "spiral1 play", "Hit5 play", "Hit4 play",
                          "spiral6 play", "spiral2 play", "Hit1 play", "Hit4 play", "spiral6 play"));
}

// The twelfth ChairsIn moves nothing and ends the chair loop; the drill comes 1 s later.
TEST_F(Interior, AfterTheEleventhChairNothingMovesAndTheDrillComesOneSecondLater) {
  Start();
  PlaceAllChairs();
  const double landed = events_.Of(EventKind::Sound).back().time;  // the last chair's greeting
  EXPECT_EQ(Script().counter, 0);
  EXPECT_FALSE(world_.tweens().IsTweening(Named("drill")));
  RunTo(landed + 1 - kFrame);
  EXPECT_EQ(DrillCount(), 0);
  EXPECT_FLOAT_EQ(WorldAt("drill").y, kDrillAway);
  RunTo(landed + 1 + kFrame);
  EXPECT_EQ(DrillCount(), 1);
  EXPECT_EQ(Script().counter, 1);
  EXPECT_GT(WorldAt("drill").y, kDrillAway);
  ASSERT_TRUE(WaitForDrill());
  EXPECT_FLOAT_EQ(WorldAt("drill").x, kDrillRest.x);
  EXPECT_FLOAT_EQ(WorldAt("drill").y, kDrillRest.y);
}

// ---------------------------------------------------------------- the drill

// Zone bounds are strict: the tip exactly on x -1.11 with screw 1 in play does not fire.
TEST_F(Interior, DrillOnTheEdgeOfTheFirstScrewsZoneDoesNotFire) {
  Start();
  PlaceAllChairs();
  HoldDrillIdleAt({-1.11f, 0.5f});
  EXPECT_THAT(Logs(), IsEmpty());
  EXPECT_EQ(AlphaOf("Arrowup"), 1);
  pointer_.Release();
  ExpectDrillHomeAndWaiting();
  DriveScrew();
  EXPECT_THAT(Logs(), ElementsAre(kDrillLines[0]));
}

// With screw 2 in play the zone of screw 1 is dead.
TEST_F(Interior, WithTheSecondScrewInPlayTheFirstScrewsZoneDoesNothing) {
  Start();
  PlaceAllChairs();
  DriveScrew();
  ASSERT_TRUE(WaitForDrill());
  ASSERT_EQ(DrillCount(), 2);
  HoldDrillIdleAt({-1.5f, 0});
  EXPECT_THAT(Logs(), ElementsAre(kDrillLines[0]));
  pointer_.Release();
  ExpectDrillHomeAndWaiting();
}

// Where the zones of screws 1 and 2 overlap, the screw in play decides where the drill snaps.
TEST_F(Interior, InTheOverlapOfTheFirstTwoZonesTheScrewInPlayDecides) {
  struct Case {
    int32_t screw;
    Vec2 snapped;
  };
  for (const Case c : {Case{1, {-1.987f, 1.1186f}}, Case{2, {-3.4719f, 1.5892f}}}) {
    SCOPED_TRACE("screw " + std::to_string(c.screw));
    Start();
    events_.Clear();
    PlaceAllChairs();
    if (c.screw == 2) DriveScrew();
    ASSERT_TRUE(WaitForDrill());
    ASSERT_EQ(DrillCount(), c.screw);
    HoldDrillAt({-2.8f, 1.5f});
    EXPECT_EQ(Logs().back(), kDrillLines[static_cast<size_t>(c.screw - 1)]);
    EXPECT_FLOAT_EQ(WorldAt("drill").x, c.snapped.x);
    EXPECT_FLOAT_EQ(WorldAt("drill").y, c.snapped.y);
    pointer_.Release();
    EXPECT_FLOAT_EQ(WorldAt("drill").x, c.snapped.x) << "the release after the snap does nothing";
  }
}

// One screw: the drill shakes with its sound 0.2 s after the drop, the screw
// shows driven 2.5 s after the drop, the drill goes back 0.15 s later.
// Screws 3 and 4 are worked with the drill mirrored, which DrillBack undoes.
TEST_F(Interior, EachScrewIsDrivenThenTheDrillGoesBackUprightAndLeavesAfterTheFourth) {
  Start();
  PlaceAllChairs();
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("screw " + std::to_string(k));
    const size_t lines = Logs().size();
    DriveScrew();
    ASSERT_EQ(Logs().size(), lines + 1);
    const double drop = events_.Of(EventKind::Log).back().time;
    const float mirrored = k >= 3 ? -1.0f : 1.0f;
    EXPECT_EQ(Named("drill").localScale().x, mirrored);
    EXPECT_EQ(Count(EventKind::Sound, "machinesound play"), k);
    RunTo(drop + 2.5 - kFrame);
    EXPECT_EQ(AlphaOf(Numbered("ss", k)), 0);
    RunTo(drop + 2.5 + kFrame);
    EXPECT_EQ(AlphaOf(Numbered("screw", k)), 0);
    EXPECT_EQ(AlphaOf(Numbered("ss", k)), 1);
    EXPECT_EQ(Count(EventKind::Sound, "machinesound stop"), k);
    RunTo(drop + 2.65 + kFrame);
    EXPECT_EQ(Named("drill").localScale().x, 1) << "upright again on the way back";
    EXPECT_EQ(Count(EventKind::Particles, "spiral1 play"), k + 1) << "chair 4 had one";
  }
  ASSERT_TRUE(RunUntil([this] { return DrillCount() == 0; }, 5));
  const double over = world_.gameTime();
  EXPECT_EQ(Script().counter, 0);
  EXPECT_FLOAT_EQ(WorldAt("drill").y, kDrillRest.y);
  RunTo(over + 1 - kFrame);
  EXPECT_FLOAT_EQ(WorldAt("drill").y, kDrillRest.y);
  RunTo(over + 1 + kFrame);
  EXPECT_LT(WorldAt("drill").y, kDrillRest.y) << "the drill leaves 1 s after the last DrillIn";
  const std::optional<double> closing = WaitForLog(kClosingLine, 3);
  ASSERT_TRUE(closing);
  EXPECT_NEAR(*closing, over + 2, kFrame);
  EXPECT_FLOAT_EQ(WorldAt("drill").y, kDrillAway);
}

// ---------------------------------------------------------------- the built-in player

// From the level select with level 6 open, the built-in player plays both
// halves of the level and comes back with level 7 open.
TEST(Level6, BuiltInPlayerPlaysFromTheLevelSelectThroughBothStations) {
  GameHarness game({.prefs = {{"Level6Lock", 1}}});
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(AutoPlayLevel(game, 300));
  EXPECT_THAT(game.loads(), ElementsAre("3", "1", "10", "11", "3"));
  EXPECT_EQ(game.Pref("Level7Lock"), 1);
  std::vector<std::string> expected = kDrillLines;
  expected.push_back(kClosingLine);
  expected.push_back(kClosingLine);
  std::vector<std::string> stations;   // the level select logs its padlocks
  for (const std::string& line : game.logs())
    if (!line.starts_with("Player Pref Lock")) stations.push_back(line);
  EXPECT_EQ(stations, expected);
}

}  // namespace
}  // namespace hangar
