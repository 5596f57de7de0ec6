// The frame shared by the station scripts, run for every script's row on a
// small stand-in scene: the banner at the start, Step20 -> next1 -> play, the
// paint station's hand-over of the airplane, and the per-frame orientation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_sdk.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "shell/game_manager.h"
#include "shell/mob_ads_network.h"
#include "stations/station_script.h"
#include "support/event_log.h"
#include "support/game_content.h"
#include "support/game_road.h"
#include "support/pointer_driver.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr double kFrame = PointerDriver::kFrameTime;
const Vec3 kNextWaits{0, -8, 0};

// A station with nothing of its own: only the frame, for any row.
class TableStation final : public StationScript {
  HANGAR_CLASS(TableStation)
 public:
  explicit TableStation(int station = 0) : StationScript(station) {}
  void sdsd() { KeepAirplaneAndLoad(); }
  bool stationStarted = false;

 private:
  void StartStation() override { stationStarted = true; }
};
HANGAR_CLASS_INFO(TableStation, .steps = {HANGAR_STEP(TableStation, sdsd)}, .fields = {}, .uses = {},
                  .base = &StationScript::Info);

// What each script's closing does, as the game's design states it (not read
// from the game's station rows), and where its scene stands.
struct Row {
  int station;
  int buildIndex;
  std::string log;
  double next1After;
  Vec2 nextTo;
  std::vector<std::string> cheer;   // sounds, then the particle burst
  bool hidesBanner;
};
void PrintTo(const Row& row, std::ostream* os) { *os << "scene" << row.station; }

const Row kRows[] = {
    {0, expected::kIntro, " Next Button Comes in the Scene 0 ... Animation ", 4, {3.85f, 0.53f},
     {"wellsound", "spiral3"}, false},
    {1, expected::kMolding, " Next Button Comes in the Scene 1 ... Molding ", 1, {8.051f, -0.35f},
     {"goodsound", "Line2"}, true},
    {2, expected::kCutting, " Next Button Comes in the Scene 2 ... Cutting ", 1, {3.35f, 1.09f},
     {"nicesound", "Line1"}, true},
    {3, expected::kDoorCutting, " Next Button COmes in The Scene 3 .... Door  +  Windows Cutting ", 1,
     {3.82f, 0.53f}, {"wellsound", "Line3"}, true},
    {4, expected::kWelding, " Next Button Comes in the Scene 4 ... Welding ", 1, {3.8f, -2.25f},
     {"nicesound", "Line5"}, true},
    {5, expected::kTyres, " Next Button Comes inThe Scene 5 ... Tyre Fixing ", 1, {3.8f, -2.45f},
     {"nicesound", "Line2"}, false},
    {6, expected::kExterior, " Next Button Comes in the Scene 6 .... Exteriour Design ", 1, {3.9f, -2.2f},
     {"goodsound", "Line4"}, false},
    {7, expected::kPaint, " Next Button Comes in the Scene 7 ... Paint ", 1, {3.72f, -2.135f},
     {"wellsound", "spiral3"}, false},
    {8, expected::kInterior, " Next Button Comes in the Scene 8 .... Interiour Decoration ", 1, {3.5f, -2.5f},
     {"nicesound", "Line1"}, false},
    {9, expected::kSeats, " Next Button Comes in the Scene 8 .... Interiour Decoration ", 1, {3.5f, -1.48f},
     {"nicesound", "Line4"}, false},
    {10, expected::kEngine, " Next Button Comes in the Scene 10 ...  Engine Assebling ", 1, {3.7f, -2.2f},
     {"wellsound", "Line2"}, false},
    {11, expected::kTesting, " Next Button Comes in the Scene 11 .... Testing ", 1, {3.07f, -2.35f},
     {"goodsound", "clapsound", "spiral3"}, false},
};

// Where the next button of the station at `buildIndex` leads, as the levels
// chain their stations: on to the second station of its level, or back to the
// level select with the key its level sets at its end.
struct Onward {
  std::string unlockKey;   // empty: none
  int loads;
};
Onward ExpectedOnward(int buildIndex) {
  for (const expected::LevelRoad& level : expected::kLevels) {
    const std::vector<int>& stations = level.stations;
    if (stations.size() == 2 && stations.front() == buildIndex) return {"", stations.back()};
    if (stations.back() == buildIndex) return {level.unlocks, expected::kLevelSelect};
  }
  return {"", expected::kLevelSelect};   // the intro
}

// A stand-in scene for one script: its object, "next", the cheer's sound and
// particle objects, and for the paint station the airplane and its parts.
class StationScene {
  // Declared first so that the world, which uses them, goes first.
  TempProfile profile_;
  int station_;
  const StationRow& row_;

 public:
  explicit StationScene(int station) : station_(station), row_(StationRowOf(station)) {
    world.SetPrefs(&profile_.prefs());
    world.SetEventSink(events.Sink());
    Object& camera = world.CreateObject("Main Camera");
    camera.AddCamera();
    camera.SetLocalPosition({0, 0, -10});
    Object& next = world.CreateObject("next");
    next.AddSprite();
    next.SetLocalPosition(kNextWaits);
    for (std::string_view sound : row_.celebration.sounds)
      if (!sound.empty()) world.CreateObject(std::string(sound)).AddAudio();
    world.CreateObject(std::string(row_.celebration.particles)).AddParticles();
    if (row_.carriesAirplane) AddAirplane();
  }

  // Puts the script on its object and runs the frame in which it starts.
  TableStation& Attach() {
    Object& script = world.CreateObject(std::string(row_.script));
    auto& station = static_cast<TableStation&>(script.AddComponent(std::make_unique<TableStation>(station_)));
    Run(kFrame);
    return station;
  }
  void Run(double seconds) {
    const double end = world.gameTime() + seconds - kFrame / 2;
    while (world.gameTime() < end) world.Frame(kFrame);
  }
  void Send(const std::string& step) { ASSERT_TRUE(world.Send(*world.Find(row_.script), step)); }

  std::vector<std::string> Texts(EventKind kind) const { return events.Texts(kind); }
  std::vector<double> Times(EventKind kind) const {
    std::vector<double> times;
    for (const RecordedEvent& e : events.Of(kind)) times.push_back(e.time);
    return times;
  }
  PrefStore& prefs() { return profile_.prefs(); }

  // The record outlives the world, which reports into it until it is gone.
  EventLog events;
  World world;

 private:
  // The parts wait under a shelf; "zandor1" itself sits under a holder.
  void AddAirplane() {
    Object& holder = world.CreateObject("holder");
    holder.SetLocalPosition({1, 1, 0});
    world.CreateObject("zandor1", &holder).SetLocalPosition({2, 0, 0});
    Object& shelf = world.CreateObject("shelf");
    shelf.SetLocalPosition({-3, 2, 0});
    const std::pair<const char*, int> parts[] = {{"b", 5}, {"tyre", 2}, {"engine", 2}, {"door", 11}};
    for (const auto& [prefix, last] : parts)
      for (int k = 1; k <= last; ++k)
        world.CreateObject(Numbered(prefix, k), &shelf).SetLocalPosition({static_cast<float>(k), 0.5f, 0});
  }
};

class Closing : public ::testing::TestWithParam<Row> {};

TEST_P(Closing, Step20ThenNext1ThenPlay) {
  const Row& expected = GetParam();
  const Onward onward = ExpectedOnward(expected.buildIndex);
  StationScene scene(expected.station);
  GameManager::Instance(scene.world).BarCC = 4;
  scene.Attach();
  scene.events.Clear();

  const double step20 = scene.world.gameTime();
  scene.Send("Step20");
  EXPECT_THAT(scene.Texts(EventKind::Log), ElementsAre(expected.log));
  EXPECT_EQ(GameManager::Instance(scene.world).BarCC, expected.station == 10 ? 0 : 4);

  scene.Run(expected.next1After + 0.25);
  std::vector<std::string> cheer = scene.Texts(EventKind::Sound);
  for (const std::string& burst : scene.Texts(EventKind::Particles)) cheer.push_back(burst);
  std::vector<std::string> played;
  for (const std::string& name : expected.cheer) played.push_back(name + " play");
  EXPECT_THAT(cheer, ElementsAreArray(played));
  for (double t : scene.Times(EventKind::Sound)) EXPECT_NEAR(t, step20 + expected.next1After, 1e-6);
  Object& next = *scene.world.Find("next");
  EXPECT_GT(next.localScale().x, 1) << "the pulse starts with the flight";
  EXPECT_NE(next.WorldPosition(), kNextWaits);

  scene.Run(1);
  EXPECT_FLOAT_EQ(next.WorldPosition().x, expected.nextTo.x);
  EXPECT_FLOAT_EQ(next.WorldPosition().y, expected.nextTo.y);
  EXPECT_THAT(scene.Texts(EventKind::Log), ElementsAre(expected.log)) << "one line per play";

  GameManager::Instance(scene.world).BarCC = 4;
  scene.Send("play");
  scene.Run(expected.station == 7 ? 0.5 + kFrame : kFrame);
  EXPECT_THAT(scene.Texts(EventKind::Load), ElementsAre(std::to_string(onward.loads)));
  EXPECT_EQ(GameManager::Instance(scene.world).BarCC, expected.station == 10 ? 0 : 4);
  if (!onward.unlockKey.empty()) {
    EXPECT_EQ(scene.prefs().GetInt(onward.unlockKey), 1);
  }
  EXPECT_EQ(scene.prefs().All().size(), onward.unlockKey.empty() ? 0u : 1u) << "no other key is written";
}

// A replay: a key that already holds a value other than 0 is left as it is.
TEST(Replay, PlayLeavesAKeyThatIsAlreadySetAlone) {
  for (const Row& expected : kRows) {
    const Onward onward = ExpectedOnward(expected.buildIndex);
    if (onward.unlockKey.empty()) continue;
    SCOPED_TRACE("scene" + std::to_string(expected.station));
    StationScene scene(expected.station);
    ASSERT_TRUE(scene.prefs().SetInt(onward.unlockKey, 5));
    scene.Attach();
    scene.Send("play");
    scene.Run(kFrame);
    EXPECT_EQ(scene.prefs().GetInt(onward.unlockKey), 5);
    EXPECT_THAT(scene.Texts(EventKind::Load), ElementsAre(std::to_string(onward.loads)));
  }
}

TEST_P(Closing, EveryFrameKeepsTheScreenInLandscape) {
  StationScene scene(GetParam().station);
  scene.Attach();
  EXPECT_EQ(scene.world.device().orientation, Orientation::LandscapeLeft);
  scene.world.device().orientation = Orientation::Portrait;
  scene.Run(kFrame);
  EXPECT_EQ(scene.world.device().orientation, Orientation::LandscapeLeft);
}

INSTANTIATE_TEST_SUITE_P(Stations, Closing, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "scene" + std::to_string(info.param.station); });

// The paint station's play puts the airplane's parts under "zandor1" where
// they stand, takes "zandor1" out of its parent, and 0.5 s later keeps it
// alive across the load of the finale.
TEST(PaintHandOver, AirplaneCarriesItsPartsIntoTheFinale) {
  StationScene scene(7);
  scene.Attach();
  Object& airplane = *scene.world.Find("zandor1");
  const Vec3 airplaneAt = airplane.WorldPosition();
  const Vec3 doorAt = scene.world.Find("door11")->WorldPosition();
  scene.Send("play");
  EXPECT_EQ(airplane.parent(), nullptr);
  EXPECT_EQ(airplane.WorldPosition(), airplaneAt);
  std::vector<std::string> carried;
  for (const Object* part : airplane.children()) carried.push_back(part->name());
  EXPECT_THAT(carried, ElementsAre("b1", "b2", "b3", "b4", "b5", "tyre1", "tyre2", "engine1", "engine2", "door1",
                                   "door2", "door3", "door4", "door5", "door6", "door7", "door8", "door9", "door10",
                                   "door11"));
  EXPECT_FLOAT_EQ(scene.world.Find("door11")->WorldPosition().x, doorAt.x);

  scene.Run(0.5 - 2 * kFrame);
  EXPECT_THAT(scene.Texts(EventKind::Load), IsEmpty());
  scene.Run(3 * kFrame);
  EXPECT_THAT(scene.Texts(EventKind::Load), ElementsAre("15"));
  ASSERT_NE(scene.world.Find("zandor1"), nullptr);
  EXPECT_EQ(scene.world.Find("door11")->parent(), scene.world.Find("zandor1"));
  EXPECT_EQ(scene.world.Find("holder"), nullptr);
  EXPECT_EQ(scene.world.Find("shelf"), nullptr);
}

// The finale shares only the celebration and the per-frame rule: its row has
// no closing chain and its scene needs no next button.
TEST(Finale, SharesOnlyTheCelebration) {
  const StationRow& finale = StationRowOf(12);
  EXPECT_FALSE(finale.closing);
  std::vector<std::string> uses;
  for (const NameUse& use : FrameUses(12)) uses.push_back(use.name);
  EXPECT_THAT(uses, ::testing::UnorderedElementsAre("scene12", "yeee", "spiral3"));

  StationScene scene(12);
  TableStation& station = scene.Attach();
  station.particles();
  EXPECT_THAT(scene.Texts(EventKind::Sound), ElementsAre("yeee play"));
  EXPECT_THAT(scene.Texts(EventKind::Particles), ElementsAre("spiral3 play"));
}

// The finale's row has no closing chain: Step20, next1 and play each say so
// in one line and do nothing else.
TEST(FinaleRow, ClosingStepsReportOnceEachAndDoNothing) {
  StationScene scene(12);
  TableStation& station = scene.Attach();
  station.Step20();
  station.next1();
  station.play();
  scene.Run(2);
  EXPECT_THAT(scene.Texts(EventKind::Fault), ElementsAre(::testing::HasSubstr("no closing chain"),
                                                          ::testing::HasSubstr("no closing chain"),
                                                          ::testing::HasSubstr("no closing chain")));
  EXPECT_THAT(scene.Texts(EventKind::Log), IsEmpty());
  EXPECT_THAT(scene.Texts(EventKind::Sound), IsEmpty());
  EXPECT_THAT(scene.Texts(EventKind::Load), IsEmpty());
}

// A script given a number no station has reports it as it starts, starts
// nothing and asks the content check for no names.
TEST(UnknownStation, ReportsItselfAndStartsNothing) {
  for (int station : {-1, 13}) {
    SCOPED_TRACE(station);
    World world;
    std::vector<std::string> faults;
    world.SetEventSink([&faults](double, EventKind kind, const std::string& text) {
      if (kind == EventKind::Fault) faults.push_back(text);
    });
    world.CreateObject("Main Camera").AddCamera();
    auto& script = static_cast<TableStation&>(
        world.CreateObject("stray").AddComponent(std::make_unique<TableStation>(station)));
    world.Frame(kFrame);
    EXPECT_FALSE(script.stationStarted);
    EXPECT_THAT(faults, ElementsAre(::testing::HasSubstr("TableStation: no station has this script's number")));
    EXPECT_THAT(FrameUses(station), IsEmpty());
  }
}

// Stations 1 to 4 hide the banner as they start; the others leave it as it was.
class Banner : public ::testing::TestWithParam<int> {};

TEST_P(Banner, HiddenOnlyByTheFirstFourStations) {
  const int station = GetParam();
  ads::Sdk sdk({.fillRate = 1, .latency = 0.1, .fullScreenSeconds = 3}, 1, nullptr);
  StationScene scene(station);
  scene.world.SetAds(&sdk);
  auto& service = scene.world.CreateObject("MobAdsNetwork").Add<MobAdsNetwork>();
  service.InitializeAds();
  scene.Run(1);
  service.showBanner();
  scene.Run(0.5);
  ASSERT_TRUE(sdk.BannerShowing());

  scene.Attach();
  EXPECT_EQ(sdk.BannerShowing(), !(station >= 1 && station <= 4));
}

INSTANTIATE_TEST_SUITE_P(Stations, Banner, ::testing::Range(0, 13),
                         [](const auto& info) { return "scene" + std::to_string(info.param); });

}  // namespace
}  // namespace hangar
