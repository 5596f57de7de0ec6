// The level select, run through engine frames on the real scene content with
// the preference store as a player's progress leaves it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kit/tap_button.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "shell/game_manager.h"
#include "shell/mob_ads_network.h"
#include "support/game_harness.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr double kFrame = PointerDriver::kFrameTime;
constexpr double kTapSettles = 0.15;   // a tap's message goes out once its press feedback has run

// What a level shows: its padlock's alpha and whether its button reacts.
struct LevelLook {
  float padlockAlpha;
  bool button, collider;
  // Compares the alpha exactly, which works because the expected values 0, 0.5 and 1 have exact
  // float forms; a padlock caught half way through a fade would match neither look.
  friend bool operator==(const LevelLook&, const LevelLook&) = default;
  // Lets a failed EXPECT_EQ print the look in words instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const LevelLook& l) {
    return out << "{padlock " << l.padlockAlpha << ", button " << l.button << ", collider " << l.collider << "}";
  }
};
// The padlock runs opposite to the other two: alpha 1 goes with a dead button and collider, alpha
// 0 with live ones.
const LevelLook kLocked{1, false, false};
const LevelLook kOpen{0, true, true};

// The app's own wiring on the real content, with every event recorded; the
// level select is opened as the loading scene leaves it, after the splash
// (which holds the advertising service).
class LevelSelect : public GameHarness {
 public:
  // Loads scene 0 and then 3, so the list of loads in these tests begins with "0", "3" before
  // anything is tapped. No frame is run here: each test can still change the scene before it runs
  // its own first frame.
  explicit LevelSelect(const std::map<std::string, int32_t>& prefs = {}) : GameHarness({.prefs = prefs}) {
    // A constructor cannot report failure, so it stops here and leaves each test to assert ok()
    // before it touches the world.
    if (!ok()) return;
    LoadScene(0);
    LoadScene(3);
  }

  // Hides the harness's Tap and adds the settling time, so a test may check loads and sceneNumber
  // straight after the call. Without the wait those checks would run before the tap's message has
  // gone out.
  void Tap(const std::string& name) {
    GameHarness::Tap(name);
    finger().RunSeconds(kTapSettles);
  }
  // Reads the live objects, so the level select must be the current scene and the level must have
  // both a "lock" and a "jindra" object; for level 3 these are lock3 and jindra3.
  LevelLook Look(int level) {
    Object* button = world().Find("lock" + std::to_string(level));
    Object* padlock = world().Find("jindra" + std::to_string(level));
    return {padlock->sprite()->color.a, button->Get<TapButton>()->enabled(), button->collider()->enabled};
  }
  // The recorder runs on across scene loads, so a second visit adds to these lines unless events()
  // is cleared in between.
  std::vector<std::string> LockLines() const { return events().Texts(EventKind::Log, "Player Pref Lock"); }
};

// The build index each level button passes on: the level's first station.
int32_t FirstStation(int level) { return expected::kLevels[static_cast<size_t>(level - 1)].stations.front(); }

// ---------------------------------------------------------------- locks

TEST(LevelSelectLocks, OnlyLevelsWhoseKeyReadsOneOpen) {
  struct Case {
    const char* what;
    std::map<std::string, int32_t> prefs;
    std::vector<int> open;   // of levels 2..8
  };
  // Both a missing key and a stored 0 must come out locked, and levels may be open up to any
  // point. Level 1 is not listed because it has its own check after the loop.
  const Case cases[] = {
      {"fresh install", {}, {}},
      {"level 1 finished once", {{"Level2Lock", 1}}, {2}},
      {"levels 1 to 3 finished", {{"Level2Lock", 1}, {"Level3Lock", 1}, {"Level4Lock", 1}}, {2, 3, 4}},
      {"a parent opened them all", {{"Level2Lock", 1}, {"Level3Lock", 1}, {"Level4Lock", 1}, {"Level5Lock", 1},
                                    {"Level6Lock", 1}, {"Level7Lock", 1}, {"Level8Lock", 1}},
       {2, 3, 4, 5, 6, 7, 8}},
      {"an explicit 0 locks", {{"Level2Lock", 1}, {"Level3Lock", 0}}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for every case, so no preference carries over from the one before.
    LevelSelect select(c.prefs);
    ASSERT_TRUE(select.ok());
    // One frame is enough for the locks to be read and applied.
    select.finger().RunFrames(1);
    for (int level = 2; level <= expected::kLevelCount; ++level) {
      const bool open = std::find(c.open.begin(), c.open.end(), level) != c.open.end();
      EXPECT_EQ(select.Look(level), open ? kOpen : kLocked) << "level " << level;
    }
    // None of the cases stores a Level1Lock, so level 1 has to be open without one.
    EXPECT_TRUE(select.world().Find("lock1")->Get<TapButton>()->enabled());
    EXPECT_THAT(select.world().faults(), IsEmpty());
  }
}

TEST(LevelSelectLocks, ALockedButtonDoesNotReactAndAnOpenOneChoosesItsStation) {
  LevelSelect select({{"Level2Lock", 1}});
  ASSERT_TRUE(select.ok());
  select.finger().RunFrames(1);
  // Zeroed so that a number left from earlier cannot pass for a choice made by the taps below.
  GameManager::Instance(select.world()).sceneNumber = 0;
  // The locked level goes first because a tap on an open one leaves this scene, and lock3 would no
  // longer be there to tap.
  select.Tap("lock3");
  EXPECT_THAT(select.loads(), ElementsAre("0", "3")) << "level 3 is locked";
  EXPECT_EQ(GameManager::Instance(select.world()).sceneNumber, 0);
  select.Tap("lock2");
  EXPECT_EQ(GameManager::Instance(select.world()).sceneNumber, FirstStation(2));
  EXPECT_THAT(select.loads(), ElementsAre("0", "3", "1"));
}

TEST(LevelSelectLocks, EachLevelButtonPassesTheBuildIndexOfItsFirstStation) {
  LevelSelect select({{"Level2Lock", 1}, {"Level3Lock", 1}, {"Level4Lock", 1}, {"Level5Lock", 1},
                      {"Level6Lock", 1}, {"Level7Lock", 1}, {"Level8Lock", 1}});
  ASSERT_TRUE(select.ok());
  for (int level = 1; level <= expected::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    // The tap in the previous round left for the loading scene, so the level select is opened
    // again for each level.
    select.world().LoadSceneNow(3);
    select.finger().RunFrames(1);
    select.Tap("lock" + std::to_string(level));
    EXPECT_EQ(GameManager::Instance(select.world()).sceneNumber, FirstStation(level));
    EXPECT_EQ(select.world().sceneIndex(), 1) << "through the loading scene";
  }
}

// A value other than 0 and 1 leaves the level as the scene content holds it,
// whichever way the content holds it.
TEST(LevelSelectLocks, AnyOtherValueLeavesTheLevelAsTheContentHoldsIt) {
  struct Case {
    const char* what;
    LevelLook content;
  };
  for (const Case& c : {Case{"content locked", kLocked}, Case{"content open", kOpen},
                        Case{"content mixed", {0.5f, true, false}}}) {
    SCOPED_TRACE(c.what);
    // One value above the 0 to 1 range and one below it, so a test such as "greater than 0" or
    // "not 0" would be caught on one of the two levels.
    LevelSelect select({{"Level4Lock", 7}, {"Level5Lock", -1}});
    ASSERT_TRUE(select.ok());
    // The look is set before the test's first frame, so that frame meets it as if the scene file
    // had held it. Set afterwards, it would prove nothing about what the lock reading leaves
    // alone.
    for (int level : {4, 5}) {
      Object* button = select.world().Find("lock" + std::to_string(level));
      select.world().Find("jindra" + std::to_string(level))->sprite()->color = Color::White(c.content.padlockAlpha);
      button->Get<TapButton>()->SetEnabled(c.content.button);
      button->collider()->enabled = c.content.collider;
    }
    select.finger().RunFrames(1);
    EXPECT_EQ(select.Look(4), c.content);
    EXPECT_EQ(select.Look(5), c.content);
    // Level 3 has no key here and reads as 0. The two levels above must be untouched while this
    // one is locked in the same frame.
    EXPECT_EQ(select.Look(3), kLocked);
  }
}

// No frame is run, so these are the values from the scene file and not the result of reading the
// preferences. The padlock and collider are checked, the button's own flag is not.
TEST(LevelSelectLocks, TheSceneContentHoldsLevelsTwoToEightLocked) {
  LevelSelect select;
  ASSERT_TRUE(select.ok());
  for (int level = 2; level <= expected::kLevelCount; ++level) {
    Object* button = select.world().Find("lock" + std::to_string(level));
    EXPECT_EQ(select.world().Find("jindra" + std::to_string(level))->sprite()->color.a, 1) << level;
    EXPECT_FALSE(button->collider()->enabled) << level;
  }
}

// ---------------------------------------------------------------- log lines

TEST(LevelSelectLog, EightLinesOncePerVisitInOrderEachWithItsOwnKey) {
  // Level 6 holds 5, which neither opens nor locks; its line must still show the stored number as
  // it is.
  LevelSelect select({{"Level2Lock", 1}, {"Level3Lock", 1}, {"Level6Lock", 5}});
  ASSERT_TRUE(select.ok());
  const std::vector<std::string> visit = {
      "Player Pref Lock 1  ==  0", "Player Pref Lock 2  ==  1", "Player Pref Lock 3  ==  1",
      "Player Pref Lock 4  ==  0", "Player Pref Lock 5  ==  0", "Player Pref Lock 6  ==  5",
      "Player Pref Lock 7  ==  0", "Player Pref Lock 8  ==  0"};
  // Two seconds cover many frames, so lines written on every frame instead of once would show up
  // as extras.
  select.finger().RunSeconds(2);
  EXPECT_THAT(select.LockLines(), ElementsAreArray(visit));

  select.prefs().SetInt("Level4Lock", 1);
  // Drops the first visit's eight lines, leaving only those of the second to compare.
  select.events().Clear();
  select.world().LoadSceneNow(3);
  select.finger().RunSeconds(2);
  std::vector<std::string> second = visit;
  // Index 3 is the fourth line, level 4, the one key changed between the visits.
  second[3] = "Player Pref Lock 4  ==  1";
  EXPECT_THAT(select.LockLines(), ElementsAreArray(second)) << "read afresh on every visit";
}

// ---------------------------------------------------------------- leaving and the banner

TEST(LevelSelectLeaving, BackKeyAndHomeButtonBothLeaveForTheSplashAtOnce) {
  for (const bool byBackKey : {true, false}) {
    SCOPED_TRACE(byBackKey ? "back key" : "home button");
    LevelSelect select;
    ASSERT_TRUE(select.ok());
    select.finger().RunSeconds(0.5);
    if (byBackKey) {
      // Set directly on the device and followed by a single frame: leaving must happen on that
      // frame, with no wait for press feedback as the home button has.
      select.world().device().backKeyReleased = true;
      select.finger().RunFrames(1);
    } else {
      select.Tap("home");
    }
    EXPECT_THAT(select.loads(), ElementsAre("0", "3", "0"));
    EXPECT_EQ(select.world().sceneIndex(), 0);
  }
}

TEST(LevelSelectLeaving, KeepsTheScreenInLandscape) {
  LevelSelect select;
  ASSERT_TRUE(select.ok());
  // Turned away from landscape first, so the check fails unless the scene sets the orientation
  // itself.
  select.world().device().orientation = Orientation::Portrait;
  select.finger().RunFrames(1);
  EXPECT_EQ(select.world().device().orientation, Orientation::LandscapeLeft);
}

TEST(LevelSelectBanner, ShowsTheBannerAStationHid) {
  LevelSelect select;
  ASSERT_TRUE(select.ok());
  // The service comes from scene 0, loaded by the constructor, and is still alive here in scene 3.
  ASSERT_NE(MobAdsNetwork::Live(select.world()), nullptr);
  MobAdsNetwork::Live(select.world())->InitializeAds();
  // Gives the banner time to be created after the ads are initialised; the next line makes sure it
  // was.
  select.finger().RunSeconds(2);
  ASSERT_NE(MobAdsNetwork::Live(select.world())->bannerView, nullptr);
  MobAdsNetwork::Live(select.world())->HideBanner();
  // The banner must really be hidden before the scene is opened again, or the last check would
  // pass without the level select doing anything.
  ASSERT_FALSE(MobAdsNetwork::Live(select.world())->bannerView->visible());
  select.world().LoadSceneNow(3);
  select.finger().RunFrames(1);
  EXPECT_TRUE(MobAdsNetwork::Live(select.world())->bannerView->visible());
}

}  // namespace
}  // namespace hangar
