// The interior-decoration station (build index 10) on the real scene content,
// played through pointer input as a child would: each chair dragged from the
// aisle to where the drop hint arrow points, then the drill to each screw the
// up arrow marks, then the next button, which goes on to the seats.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "shell/game_manager.h"
#include "stations/interior.h"
#include "stations/interior_tools.h"
#include "support/game_harness.h"
#include "support/scene_play.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kFrame = GameHarness::kFrame;
constexpr int kInterior = 10, kSeats = 11, kLevelSelect = 3;
const Vec2 kWaitingChair{-0.1034f, -1.9063f};
const Vec2 kDrillRest{-0.75f, -1.25f};
const Vec2 kDrillGrip{0.85f, -0.95f};   // the middle of the drill's collider, from its tip
constexpr float kDrillAway = -8.9063f;
constexpr const char* kClosingLine = " Next Button Comes in the Scene 8 .... Interiour Decoration ";
const std::vector<std::string> kDrillLines = {" drill 1  debug ", " drill  2  debug ", " drill 3  debug ",
                                              " drill 4  debug "};

class Interior : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.ok());
    GameManager::Instance().DrillCount = 0;
  }
  void Start() { game_.LoadScene(kInterior); }

  scene8& Script() { return *play_.Named("scene8").Get<scene8>(); }
  int32_t DrillCount() const { return GameManager::Instance().DrillCount; }
  World& world() { return game_.world(); }
  PointerDriver& finger() { return game_.finger(); }
  std::vector<std::string> Logs() const { return game_.logs(); }
  size_t Count(EventKind kind, const std::string& text) const { return game_.events().Count(kind, text); }

  bool WaitForChair() {
    return game_.RunUntil(
        [this] {
          const int k = Script().counter;
          return k >= 1 && play_.AlphaOf("Arrow1") == 1 &&
                 play_.Named(Numbered("chair", k)).Get<s8_Drag1>() != nullptr;
        },
        30);
  }
  void PlaceChair() {
    ASSERT_TRUE(WaitForChair());
    const int k = Script().counter;
    play_.CarryToDropHint(Numbered("chair", k));
    ASSERT_EQ(play_.AlphaOf(Numbered("chair", k) + "a"), 1) << "chair " << k << " landed";
  }
  void PlaceAllChairs() {
    for (int k = 1; k <= 11; ++k) {
      SCOPED_TRACE("chair " + std::to_string(k));
      PlaceChair();
    }
  }
  bool WaitForDrill() { return play_.WaitForTool("Arrow2", "drill"); }
  void DriveScrew() {
    ASSERT_TRUE(WaitForDrill());
    play_.CarryToDropHint("drill", kDrillGrip);
  }
  // The drill's tool is held; the next drag frame puts the drill's tip exactly on `at`.
  void HoldDrillAt(Vec2 at) {
    ASSERT_TRUE(WaitForDrill());
    finger().Press(play_.WorldAt("drill") + kDrillGrip);
    const Vec2 screw = play_.WorldAt(Numbered("screw", DrillCount()));
    EXPECT_FLOAT_EQ(play_.WorldAt("Arrowup").x, screw.x) << "the up arrow points at the screw in play";
    EXPECT_FLOAT_EQ(play_.WorldAt("Arrowup").y, screw.y - 0.65f);
    EXPECT_EQ(play_.AlphaOf("Arrowup"), 1);
    EXPECT_EQ(play_.AlphaOf("Arrow2"), 0);
    s8_Drag2* tool = play_.Named("drill").Get<s8_Drag2>();
    ASSERT_NE(tool, nullptr);
    play_.HoldExactlyAt(*tool, at);
  }
  // As HoldDrillAt, where the drill does not fire.
  void HoldDrillIdleAt(Vec2 at) {
    HoldDrillAt(at);
    ASSERT_EQ(play_.WorldAt("drill").x, at.x);
    ASSERT_EQ(play_.WorldAt("drill").y, at.y);
    finger().RunFrames(3);
  }
  void ExpectDrillHomeAndWaiting() {
    EXPECT_FLOAT_EQ(play_.WorldAt("drill").x, kDrillRest.x);
    EXPECT_FLOAT_EQ(play_.WorldAt("drill").y, kDrillRest.y);
    EXPECT_EQ(play_.AlphaOf("Arrowup"), 0);
    EXPECT_EQ(play_.AlphaOf("Arrow2"), 1);
    EXPECT_NE(play_.Named("drill").Get<s8_Drag2>(), nullptr);
  }

  GameHarness game_{{.prefs = {{"Level6Lock", 1}}}};
  ScenePlay play_{game_};
};

// ---------------------------------------------------------------- the whole station

TEST_F(Interior, ChildPlacesTheChairsDrivesTheScrewsAndGoesOnToTheSeatsUnlockingNothing) {
  int writes = 0;
  game_.prefs().SetWriteObserver([&writes](const std::string&, int32_t) { ++writes; });
  Start();
  PlaceAllChairs();
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("screw " + std::to_string(k));
    DriveScrew();
  }
  const std::optional<double> closing = play_.WaitForLog(kClosingLine);
  ASSERT_TRUE(closing);
  play_.RunTo(*closing + 2.2);  // next1 after 1 s, then a 1 s flight
  EXPECT_FLOAT_EQ(play_.WorldAt("next").x, 3.5f);
  EXPECT_FLOAT_EQ(play_.WorldAt("next").y, -2.5f);
  EXPECT_EQ(Count(EventKind::Sound, "nicesound play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "Line1 play"), 1);
  for (int k = 1; k <= 11; ++k) {
    EXPECT_FALSE(play_.Exists(Numbered("chair", k))) << k;
    EXPECT_EQ(play_.AlphaOf(Numbered("chair", k) + "a"), 1) << k;
  }
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(play_.AlphaOf(Numbered("screw", k)), 0) << k;
    EXPECT_EQ(play_.AlphaOf(Numbered("ss", k)), 1) << k;
  }
  EXPECT_EQ(DrillCount(), 0);
  EXPECT_FLOAT_EQ(play_.WorldAt("drill").y, kDrillAway);

  game_.Tap("next");
  ASSERT_TRUE(game_.RunUntil([this] { return world().sceneIndex() == kSeats; }, 1));
  std::vector<std::string> expected = kDrillLines;
  expected.push_back(kClosingLine);
  EXPECT_EQ(Logs(), expected);
  EXPECT_EQ(game_.loads().back(), std::to_string(kSeats));
  EXPECT_EQ(writes, 0) << "the first half of the level unlocks nothing";
  EXPECT_EQ(game_.Pref("Level7Lock"), 0);
}

// ---------------------------------------------------------------- the chairs

// A chair lands only strictly within 0.4 of its place on both axes; it lands
// at once, with the finger still down, and the next chair starts in during
// that same frame. Short of the place it goes back to the aisle when let go.
struct Reach {
  const char* name;
  Vec2 offset;   // from the chair's place
  bool lands;
};
void PrintTo(const Reach& reach, std::ostream* os) { *os << reach.name; }
class ChairReach : public Interior, public ::testing::WithParamInterface<Reach> {};

TEST_P(ChairReach, LandsOnlyWithinReachAndAtOnce) {
  const Reach reach = GetParam();
  Start();
  ASSERT_TRUE(WaitForChair());
  finger().Press(play_.WorldAt("chair1"));
  EXPECT_FLOAT_EQ(play_.AlphaOf("chair1a"), 0.3f) << "the place shows faintly while the chair is held";
  const Vec2 place = play_.WorldAt("chair1a");
  const Vec2 start2 = play_.WorldAt("chair2");
  const Vec2 target = place + reach.offset;
  play_.HoldExactlyAt(*play_.Named("chair1").Get<s8_Drag1>(), target);

  if (reach.lands) {
    EXPECT_EQ(play_.AlphaOf("chair1a"), 1);
    EXPECT_FALSE(play_.Exists("chair1"));
    EXPECT_EQ(Script().counter, 2);
    EXPECT_TRUE(world().tweens().IsTweening(play_.Named("chair2"))) << "the next chair starts in the landing frame";
    EXPECT_EQ(Count(EventKind::Sound, "bestsound play"), 1);
    EXPECT_EQ(Count(EventKind::Particles, "Hit1 play"), 1);
    EXPECT_EQ(play_.AlphaOf("Arrow"), 0);
    EXPECT_EQ(play_.AlphaOf("Arrow1"), 0);
    finger().Release();
    EXPECT_EQ(play_.AlphaOf("chair1a"), 1) << "the release that follows does nothing";
    EXPECT_GT(play_.WorldAt("chair2").y, start2.y);
    return;
  }
  ASSERT_EQ(play_.WorldAt("chair1").x, target.x);
  ASSERT_EQ(play_.WorldAt("chair1").y, target.y);
  finger().RunFrames(3);
  EXPECT_FLOAT_EQ(play_.AlphaOf("chair1a"), 0.3f);
  EXPECT_TRUE(play_.Exists("chair1"));
  EXPECT_EQ(Script().counter, 1);
  EXPECT_EQ(Count(EventKind::Sound, "bestsound play"), 0);
  finger().Release();
  EXPECT_FLOAT_EQ(play_.WorldAt("chair1").x, kWaitingChair.x);
  EXPECT_FLOAT_EQ(play_.WorldAt("chair1").y, kWaitingChair.y);
  EXPECT_EQ(play_.AlphaOf("chair1a"), 0);
  EXPECT_EQ(play_.AlphaOf("Arrow"), 0);
  EXPECT_EQ(play_.AlphaOf("Arrow1"), 1);
  PlaceChair();
}

INSTANTIATE_TEST_SUITE_P(Interior, ChairReach,
                         ::testing::Values(Reach{"RightEdge", {0.4f, 0}, false}, Reach{"LeftEdge", {-0.4f, 0}, false},
                                           Reach{"TopEdge", {0, 0.4f}, false}, Reach{"BottomEdge", {0, -0.4f}, false},
                                           Reach{"InsideUpRight", {0.39f, 0.39f}, true},
                                           Reach{"InsideDownLeft", {-0.39f, -0.39f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each chair is greeted by its own sound and burst.
TEST_F(Interior, EachChairIsGreetedByItsOwnSoundAndBurst) {
  Start();
  PlaceAllChairs();
  const std::vector<std::string> sounds = game_.events().Texts(EventKind::Sound, "");
  std::vector<std::string> greetings;
  for (const std::string& s : sounds)
    if (s != "click play") greetings.push_back(s);
  EXPECT_THAT(greetings, ElementsAre("bestsound play", "coolsound play", "awesomesound play", "goodworksound play",
                                     "funtasticsound play", "niceworksound play", "supersound play",
                                     "didsound play", "bestsound play", "goodworksound play", "bestsound play"));
  EXPECT_THAT(game_.events().Texts(EventKind::Particles),
              ElementsAre("Hit1 play", "Hit2 play", "spiral6 play", "spiral1 play", "Hit5 play", "Hit4 play",
                          "spiral6 play", "spiral2 play", "Hit1 play", "Hit4 play", "spiral6 play"));
}

// The twelfth ChairsIn moves nothing and ends the chair loop; the drill comes 1 s later.
TEST_F(Interior, AfterTheEleventhChairNothingMovesAndTheDrillComesOneSecondLater) {
  Start();
  PlaceAllChairs();
  const double landed = game_.events().Of(EventKind::Sound).back().time;  // the last chair's greeting
  EXPECT_EQ(Script().counter, 0);
  EXPECT_FALSE(world().tweens().IsTweening(play_.Named("drill")));
  play_.RunTo(landed + 1 - kFrame);
  EXPECT_EQ(DrillCount(), 0);
  EXPECT_FLOAT_EQ(play_.WorldAt("drill").y, kDrillAway);
  play_.RunTo(landed + 1 + kFrame);
  EXPECT_EQ(DrillCount(), 1);
  EXPECT_EQ(Script().counter, 1);
  EXPECT_GT(play_.WorldAt("drill").y, kDrillAway);
  ASSERT_TRUE(WaitForDrill());
  EXPECT_FLOAT_EQ(play_.WorldAt("drill").x, kDrillRest.x);
  EXPECT_FLOAT_EQ(play_.WorldAt("drill").y, kDrillRest.y);
}

// ---------------------------------------------------------------- the drill

// Zone bounds are strict: the tip exactly on x -1.11 with screw 1 in play does not fire.
TEST_F(Interior, DrillOnTheEdgeOfTheFirstScrewsZoneDoesNotFire) {
  Start();
  PlaceAllChairs();
  HoldDrillIdleAt({-1.11f, 0.5f});
  EXPECT_THAT(Logs(), IsEmpty());
  EXPECT_EQ(play_.AlphaOf("Arrowup"), 1);
  finger().Release();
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
  finger().Release();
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
    game_.events().Clear();
    PlaceAllChairs();
    if (c.screw == 2) DriveScrew();
    ASSERT_TRUE(WaitForDrill());
    ASSERT_EQ(DrillCount(), c.screw);
    HoldDrillAt({-2.8f, 1.5f});
    EXPECT_EQ(Logs().back(), kDrillLines[static_cast<size_t>(c.screw - 1)]);
    EXPECT_FLOAT_EQ(play_.WorldAt("drill").x, c.snapped.x);
    EXPECT_FLOAT_EQ(play_.WorldAt("drill").y, c.snapped.y);
    finger().Release();
    EXPECT_FLOAT_EQ(play_.WorldAt("drill").x, c.snapped.x) << "the release after the snap does nothing";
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
    const double drop = game_.events().Of(EventKind::Log).back().time;
    const float mirrored = k >= 3 ? -1.0f : 1.0f;
    EXPECT_EQ(play_.Named("drill").localScale().x, mirrored);
    EXPECT_EQ(Count(EventKind::Sound, "machinesound play"), static_cast<size_t>(k));
    play_.RunTo(drop + 2.5 - kFrame);
    EXPECT_EQ(play_.AlphaOf(Numbered("ss", k)), 0);
    play_.RunTo(drop + 2.5 + kFrame);
    EXPECT_EQ(play_.AlphaOf(Numbered("screw", k)), 0);
    EXPECT_EQ(play_.AlphaOf(Numbered("ss", k)), 1);
    EXPECT_EQ(Count(EventKind::Sound, "machinesound stop"), static_cast<size_t>(k));
    play_.RunTo(drop + 2.65 + kFrame);
    EXPECT_EQ(play_.Named("drill").localScale().x, 1) << "upright again on the way back";
    EXPECT_EQ(Count(EventKind::Particles, "spiral1 play"), static_cast<size_t>(k) + 1) << "chair 4 had one";
  }
  ASSERT_TRUE(game_.RunUntil([this] { return DrillCount() == 0; }, 5));
  const double over = world().gameTime();
  EXPECT_EQ(Script().counter, 0);
  EXPECT_FLOAT_EQ(play_.WorldAt("drill").y, kDrillRest.y);
  play_.RunTo(over + 1 - kFrame);
  EXPECT_FLOAT_EQ(play_.WorldAt("drill").y, kDrillRest.y);
  play_.RunTo(over + 1 + kFrame);
  EXPECT_LT(play_.WorldAt("drill").y, kDrillRest.y) << "the drill leaves 1 s after the last DrillIn";
  const std::optional<double> closing = play_.WaitForLog(kClosingLine, 3);
  ASSERT_TRUE(closing);
  EXPECT_NEAR(*closing, over + 2, kFrame);
  EXPECT_FLOAT_EQ(play_.WorldAt("drill").y, kDrillAway);
}

// ---------------------------------------------------------------- the built-in player

// From the level select with level 6 open, the built-in player plays both
// halves of the level and comes back with level 7 open.
TEST(Level6, BuiltInPlayerPlaysFromTheLevelSelectThroughBothStations) {
  GameHarness game({.prefs = {{"Level6Lock", 1}}});
  ASSERT_TRUE(game.ok());
  GameManager::Instance().exit = false;
  game.LoadScene(kLevelSelect);
  std::unique_ptr<app::AutoPlayer> player = app::MakeAutoPlayer();
  ASSERT_NE(player, nullptr);
  auto backAtLevelSelect = [&game] {
    const std::vector<std::string> loads = game.loads();
    return loads.size() >= 2 && loads.back() == "3" && loads[loads.size() - 2] == std::to_string(kSeats);
  };
  const double end = game.world().gameTime() + 300;
  while (game.world().gameTime() < end && !player->finished() && !backAtLevelSelect()) {
    player->BeforeFrame(game.world());
    game.world().Frame(kFrame);
  }
  EXPECT_FALSE(player->finished()) << player->summary();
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
