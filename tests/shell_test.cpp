// The game shell's flow, run through engine frames on the real scene content:
// the shared game state, the splash, the loading scene and the scene relay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/tap_button.h"
#include "platform/world.h"
#include "shell/app_constants.h"
#include "shell/game_manager.h"
#include "shell/mob_ads_network.h"
#include "shell/next_scene_calling.h"
#include "support/game_harness.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The timing checks below measure their slack in frames, because what the game does shows up at a
// frame step and not at an exact time.
constexpr double kFrame = PointerDriver::kFrameTime;

// The game state as the first access of a world finds it.
struct StartState {
  // These members are filled by position from the braces in kAtFirstAccess. The nine integers
  // share one type, so swapping two of them here without swapping them there still compiles and
  // checks the wrong counter.
  int32_t sceneNumber, AdCounter, Counter1, Counter2, WelderCount, DrillCount, BarCC, BodyCounter, ColorCounter;
  bool exit;
  std::array<Color, 10> clr;
};
// Filled during static initialization, before any test body runs, so no test can have touched the
// state first. The values are copied out because the World is local to the lambda and is gone once
// it returns.
const StartState kAtFirstAccess = [] {
  World world;
  const GameManager& g = GameManager::Instance(world);
  return StartState{g.sceneNumber, g.AdCounter,  g.Counter1,     g.Counter2,     g.WelderCount,
                    g.DrillCount,  g.BarCC,      g.BodyCounter,  g.ColorCounter, g.exit,
                    g.clr};
}();

// A service object of our own, kept across loads like the splash's, initialized and loaded.
MobAdsNetwork& ReadyService(GameHarness& game) {
  MobAdsNetwork& service = game.world().CreateObject("MobAdsNetwork").Add<MobAdsNetwork>();
  service.InitializeAds();
  // Gives the requests started by InitializeAds game time to finish. A caller that needs a loaded
  // interstitial still asserts that itself.
  game.RunSeconds(2);
  return service;
}

// ---------------------------------------------------------------- game state and level locks

TEST(GameState, FirstAccessGivesTheStartValues) {
  EXPECT_EQ(kAtFirstAccess.sceneNumber, 0);
  EXPECT_EQ(kAtFirstAccess.AdCounter, 0);
  EXPECT_FALSE(kAtFirstAccess.exit);
  for (int32_t counter : {kAtFirstAccess.Counter1, kAtFirstAccess.Counter2, kAtFirstAccess.WelderCount,
                          kAtFirstAccess.DrillCount, kAtFirstAccess.BarCC, kAtFirstAccess.BodyCounter,
                          kAtFirstAccess.ColorCounter})
    EXPECT_EQ(counter, 0);
  for (const Color& c : kAtFirstAccess.clr) EXPECT_EQ(c, (Color{0, 0, 0, 0})) << "paint colours start transparent black";
}

TEST(GameState, OneInstanceKeepsItsValuesAcrossSceneLoads) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  GameManager& state = GameManager::Instance(game.world());
  // Any value other than the starting 0 will do: it shows later that the state was neither rebuilt
  // nor reset by a load.
  state.BodyCounter = 6;
  game.world().LoadSceneNow(0);
  game.RunSeconds(0.5);
  game.world().LoadSceneNow(1);
  game.RunSeconds(0.5);
  // The same address rules out a replaced object, and the value on the next line rules out one
  // that was reset in place.
  EXPECT_EQ(&GameManager::Instance(game.world()), &state);
  EXPECT_EQ(GameManager::Instance(game.world()).BodyCounter, 6);
}

// Each world is a run of its own: what one run's state and advertising
// service hold, another run does not see.
TEST(GameState, AnotherRunStartsFromTheStartValuesWithoutTheFirstRunsService) {
  GameHarness first;
  ASSERT_TRUE(first.ok());
  first.world().LoadSceneNow(0);
  first.RunSeconds(0.5);
  ASSERT_NE(MobAdsNetwork::Live(first.world()), nullptr);
  GameManager::Instance(first.world()).AdCounter = 3;
  GameManager::Instance(first.world()).exit = true;

  // Created only after the first run's state was changed, and while that run is still alive. State
  // shared by the whole process would show here as an AdCounter of 3, and two live services cannot
  // share an address by chance.
  GameHarness second;
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(MobAdsNetwork::Live(second.world()), nullptr);
  EXPECT_EQ(GameManager::Instance(second.world()).AdCounter, 0);
  EXPECT_FALSE(GameManager::Instance(second.world()).exit);
  second.world().LoadSceneNow(0);
  second.RunSeconds(0.5);
  EXPECT_NE(MobAdsNetwork::Live(second.world()), MobAdsNetwork::Live(first.world()))
      << "the second run's splash keeps its own service";
  // The check in the other direction: starting the second run and loading its splash must not
  // reset the first.
  EXPECT_EQ(GameManager::Instance(first.world()).AdCounter, 3);
}

TEST(LevelLocks, NineKeysAllLockedOnAFreshProfile) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  EXPECT_THAT(game.prefs().All(), IsEmpty());
  for (int level = 1; level <= 9; ++level) {
    const std::string_view key = AppConstants::LevelLocks[static_cast<size_t>(level - 1)];
    EXPECT_EQ(key, "Level" + std::to_string(level) + "Lock");
    // The store was just seen to be empty, so this 0 is what GetInt gives for a key that was never
    // written, and it stands for locked.
    EXPECT_EQ(game.prefs().GetInt(key), 0) << key;
  }
}

// ---------------------------------------------------------------- the loading scene

// The loading scene is told to come back to itself, so one run makes pass after pass.
TEST(LoadingScene, EverySecondPassOfTheRunAsksForAnInterstitialAndEachTakesFourSeconds) {
  GameHarness game({.online = true});
  ASSERT_TRUE(game.ok());
  ReadyService(game);
  const MobAdsNetwork* service = MobAdsNetwork::Live(game.world());
  ASSERT_TRUE(service && service->interstitial && service->interstitial->IsLoaded());
  // Whether a pass shows an ad depends on the counter's parity, so the expectation below is worked
  // out from this starting value and does not assume 0.
  const int32_t before = GameManager::Instance(game.world()).AdCounter;
  // The loading scene goes on to sceneNumber, so 1 makes it load itself again at the end of each
  // pass.
  GameManager::Instance(game.world()).sceneNumber = 1;
  // Drops what was recorded while the service got ready, so that the first load event left is the
  // one requested on the next line.
  game.events().Clear();
  game.world().LoadSceneNow(1);

  constexpr int kPasses = 6;
  // Six passes need seven loads, as each pass lies between two of them. At about 4 s a pass that
  // is some 24 s of game time, well inside the limit of 120.
  ASSERT_TRUE(game.RunUntil([&] { return game.events().Count(EventKind::Load, "1") == kPasses + 1; }, 120));

  std::vector<double> loads;
  for (const RecordedEvent& e : game.events().Of(EventKind::Load)) loads.push_back(e.time);
  for (int pass = 1; pass <= kPasses; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    // Pass 1 runs from loads[0] to loads[1], and pass 6 from loads[5] to loads[6].
    const double start = loads[static_cast<size_t>(pass - 1)], end = loads[static_cast<size_t>(pass)];
    EXPECT_GE(end - start, 4.0 - 1e-6) << "2 s to half, 2 s to full, in game time, ad or not";
    EXPECT_LE(end - start, 4.0 + 3 * kFrame);
    int shows = 0;
    for (const RecordedEvent& e : game.events().Of(EventKind::Ad))
      if (e.text == "interstitial show" && e.time > start && e.time <= end) {
        ++shows;
        EXPECT_NEAR(e.time, start + 2, 2 * kFrame) << "asked as the bar reaches half";
      }
    // The counter goes up by one in each pass before its parity counts. From 0, pass 1 makes it 1
    // and shows nothing, pass 2 makes it 2 and shows one ad, and so on for passes 4 and 6.
    const bool even = (before + pass) % 2 == 0;
    EXPECT_EQ(shows, even ? 1 : 0);
  }
  EXPECT_EQ(GameManager::Instance(game.world()).AdCounter, before + kPasses);
  EXPECT_THAT(game.world().faults(), IsEmpty());
}

TEST(LoadingScene, BarFillsFromEmptyToHalfThenToFull) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  GameManager::Instance(game.world()).sceneNumber = 1;
  game.world().LoadSceneNow(1);
  // Set after the load but before the first frame, so the near-zero reading below can only come
  // from the scene emptying the bar itself.
  game.world().Find("fillBar")->sprite()->fillAmount = 0.8f;   // whatever the content says, a pass starts empty
  game.RunSeconds(kFrame);
  EXPECT_NEAR(game.world().Find("fillBar")->sprite()->fillAmount, 0, 0.01);
  game.RunSeconds(1);
  // Half the bar takes 2 s, so 1 s fills a quarter. Two more seconds finish the first half and add
  // half of the second: 0.5 + 0.25 = 0.75.
  EXPECT_NEAR(game.world().Find("fillBar")->sprite()->fillAmount, 0.25, 0.01);
  game.RunSeconds(2);
  EXPECT_NEAR(game.world().Find("fillBar")->sprite()->fillAmount, 0.75, 0.01);
}

TEST(LoadingScene, AnyReachabilityShowsTheAdvertisingPicture) {
  struct Case {
    Reachability reachability;
    bool plainShows;
  };
  for (const Case c : {Case{Reachability::None, true}, Case{Reachability::CarrierData, false},
                       Case{Reachability::LocalNetwork, false}}) {
    SCOPED_TRACE(static_cast<int>(c.reachability));
    GameHarness game;
    ASSERT_TRUE(game.ok());
    // Set before the load, so the scene has this reachability from its first frame.
    game.world().device().reachability = c.reachability;
    game.world().LoadSceneNow(1);
    game.RunSeconds(0.5);
    EXPECT_EQ(game.world().Find("loading")->ActiveInHierarchy(), c.plainShows);
    EXPECT_EQ(game.world().Find("loadingAd")->ActiveInHierarchy(), !c.plainShows);
  }
}

// ---------------------------------------------------------------- the scene relay

// Two level buttons, kept across loads like the player's finger, bound to a relay.
struct LevelButtons {
  // Builds the camera, relay and buttons outside any scene content. Each is marked to survive
  // loads, since the test taps again after several scene changes and the buttons would otherwise
  // be gone.
  explicit LevelButtons(World& world) {
    Object& camera = world.CreateObject("Test Camera");
    camera.AddCamera();
    camera.SetLocalPosition({0, 0, -10});
    camera.SurviveLoads();
    Object& relay = world.CreateObject("relay");
    relay.Add<NExtScenceCalling>();
    relay.SurviveLoads();
    AddButton(world, relay, {-4, 3}, 7);
    AddButton(world, relay, {4, 3}, 5);
  }
  static void AddButton(World& world, Object& relay, Vec2 at, int32_t buildIndex) {
    Object& o = world.CreateObject("level" + std::to_string(buildIndex));
    o.SetLocalPosition({at.x, at.y, -1});
    o.AddSprite();
    o.AddCollider();
    TapButton& button = o.Add<TapButton>();
    // The button finds its relay by name and id, and calls the method named in TouchUp as a
    // string. ObjectNumber carries the build index that ends up in sceneNumber, so a tap on the
    // first button leaves 7 there.
    button.targetObject = {relay.name(), relay.id()};
    button.TouchUp = "SceneNumberCalling";
    button.ObjectNumber = buildIndex;
    o.SurviveLoads();
  }
  // Must match the positions passed to AddButton in the constructor, because the test aims its
  // taps with these.
  static constexpr Vec2 kLevel7{-4, 3}, kLevel5{4, 3};
};

TEST(SceneRelay, TheLoadingSceneGoesOnToTheLastChosenIndexWhateverLoadsBetween) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  LevelButtons buttons(game.world());
  PointerDriver& finger = game.finger();
  // Gives an empty string while nothing has been loaded yet, so it can be polled from the start.
  const auto lastLoad = [&] {
    const std::vector<std::string> loads = game.loads();
    return loads.empty() ? std::string() : loads.back();
  };
  // A child's tap: the button takes a few frames to react to the press.
  const auto tap = [&](Vec2 at) {
    finger.Press(at);
    finger.RunFrames(10);
    finger.Release();
    finger.RunFrames(10);
  };

  tap(LevelButtons::kLevel7);
  EXPECT_EQ(GameManager::Instance(game.world()).sceneNumber, 7);
  ASSERT_TRUE(game.RunUntil([&] { return lastLoad() == "7"; }, 10));
  game.RunSeconds(1);

  // Through the loading scene again without choosing (as the main menu's play does).
  game.world().LoadScene(1);
  ASSERT_TRUE(game.RunUntil([&] { return lastLoad() == "7"; }, 10));
  EXPECT_EQ(GameManager::Instance(game.world()).sceneNumber, 7);

  // Here the choice is made while the loading scene is already up: the tap takes 20 frames, far
  // less than the 4 s of a pass.
  game.world().LoadSceneNow(1);
  tap(LevelButtons::kLevel5);
  ASSERT_TRUE(game.RunUntil([&] { return lastLoad() == "5"; }, 10));
  // The first tap gives 1 then 7, and the pass without a choice gives 1 and 7 again. The direct
  // load adds a 1, and the tap during it makes the relay load 1 once more before 5 follows.
  EXPECT_THAT(game.loads(), ElementsAre("1", "7", "1", "7", "1", "1", "5"));
}

// ---------------------------------------------------------------- the splash

TEST(Splash, SlidesTheMaskThenLoadsTheMainMenuAndKeepsLandscape) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  game.world().LoadSceneNow(0);
  Object* mask = game.world().Find("mask");
  ASSERT_NE(mask, nullptr);
  const Vec3 from = mask->WorldPosition();
  // Seconds the slide takes: the straight distance to the target (5, -2.402) divided by a speed of
  // 1.45 units per second. A distance of 2.9 would take 2 s.
  const double move = std::hypot(5 - from.x, -2.402 - from.y) / 1.45;
  // Start runs in the first frame; then 0.3 s, the move's 1 s delay, the move, 1 s.
  const double expected = kFrame + 0.3 + 1 + move + 1;
  ASSERT_LT(expected, 6.0) << "the splash is meant to be short";

  game.RunSeconds(kFrame);
  EXPECT_EQ(game.world().device().orientation, Orientation::LandscapeLeft);
  game.RunSeconds(0.3 + 1 + move / 2);
  // Turned in the middle of the slide to show that landscape is set again while the splash runs,
  // not just at its start. One frame later it must be back.
  game.world().device().orientation = Orientation::Portrait;
  EXPECT_GT(mask->WorldPosition().x, from.x) << "the mask is on its way";
  EXPECT_LT(mask->WorldPosition().x, 5);
  game.RunSeconds(kFrame);
  EXPECT_EQ(game.world().device().orientation, Orientation::LandscapeLeft);

  ASSERT_TRUE(game.RunUntil([&] { return game.events().Count(EventKind::Load, "2") == 1; }, 10));
  // Exactly one such line is required, so the loop below picks up an unambiguous time.
  ASSERT_EQ(game.events().Count(EventKind::Log, " Loading Scene ..... Completed "), 1u);
  double logged = 0;
  for (const RecordedEvent& e : game.events().Of(EventKind::Log))
    if (e.text == " Loading Scene ..... Completed ") logged = e.time;
  EXPECT_NEAR(logged, expected, kFrame);
  // Allows one frame more than the log line, as the load may follow it a frame later.
  EXPECT_NEAR(game.events().Of(EventKind::Load).back().time, expected, 2 * kFrame);
  EXPECT_THAT(game.events().Of(EventKind::Sound), IsEmpty()) << "the splash plays nothing";
  EXPECT_THAT(game.events().Of(EventKind::Particles), IsEmpty());
}

TEST(Splash, MaskEndsWhereItWasSent) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  game.world().LoadSceneNow(0);
  Object* mask = game.world().Find("mask");
  // Not tweening is also true before the slide has begun, so the position is checked too, which
  // keeps the wait from ending at the starting place.
  ASSERT_TRUE(game.RunUntil([&] { return !game.world().tweens().IsTweening(*mask) && mask->WorldPosition().x > 4; }, 60));
  EXPECT_NEAR(mask->WorldPosition().x, 5, 1e-4);
  EXPECT_NEAR(mask->WorldPosition().y, -2.402, 1e-4);
}

// ---------------------------------------------------------------- the headless runner

std::vector<std::string> RunHangar(const std::string& arguments) {
  std::vector<std::string> lines;
  // Error output is merged into standard output, so both arrive through the one pipe.
  const std::string command = std::string(HANGAR_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // A failed start gives an empty list, which the caller's check on the number of lines turns into
  // a test failure.
  if (!pipe) return lines;
  std::string line;
  // The character is kept in an int because EOF must stay distinct from every byte value.
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  // Keeps a last line that does not end in a newline.
  if (!line.empty()) lines.push_back(line);
  pclose(pipe);
  return lines;
}

// The text after "t=<time> " of a trace line.
std::string EventOf(const std::string& line) {
  // Cuts at the first blank only: "t=0.50 load 2" gives "load 2", and the double space inside "log
  // Loading Scene" stays. A line without a blank comes back whole.
  const size_t blank = line.find(' ');
  return blank == std::string::npos ? line : line.substr(blank + 1);
}

TEST(HeadlessRunner, FreshProfileSplashFlowsIntoTheMainMenu) {
  // Six seconds are enough because the splash test above requires the main menu to be due in less
  // than that.
  const std::vector<std::string> lines = RunHangar("--headless --trace --seconds 6");
  std::vector<std::string> flow;
  for (const std::string& line : lines) {
    const std::string event = EventOf(line);
    if (event.starts_with("load ") || event == "log  Loading Scene ..... Completed ") flow.push_back(event);
  }
  // Has to stop the test when it fails, since the next check reads three elements from the front.
  // Events after the third are left open.
  ASSERT_GE(flow.size(), 3u) << "output:\n" << testing::PrintToString(lines);
  EXPECT_THAT(std::vector<std::string>(flow.begin(), flow.begin() + 3),
              ElementsAre("load 0", "log  Loading Scene ..... Completed ", "load 2"));
}

}  // namespace
}  // namespace hangar
