// What a child meets around the stations, on the real scene content: a scene
// that cannot be loaded, the music on a return home, the back key in a station,
// a tap on a padlock, a newly opened level, the advertising service offline,
// and the main menu started on its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/tap_button.h"
#include "platform/ad_sdk.h"
#include "platform/world.h"
#include "session/temp_folder.h"
#include "shell/ad_backoff.h"
#include "shell/game_manager.h"
#include "support/game_harness.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr double kFrame = PointerDriver::kFrameTime;
// Shorter than a button's re-arm time would need, which is enough here because no test taps the
// same button twice in a row.
constexpr double kTapSettles = 0.15;
// The menu's opening of 6.5 s and a frame, with 0.1 s to spare, so that the tap on play meets a
// menu at rest.
constexpr double kMenuIntro = kFrame + 0.5 + 2 + 1 + 1 + 1 + 1 + 0.1;

// The game's content copied to a temporary folder, less the scene files of the given build indices.
class ContentWithout {
 public:
  // Copies everything first and deletes from the copy, so the game's own content stays whole for
  // the other tests. If no temporary folder can be made it stops there, and path() gives an empty
  // string.
  explicit ContentWithout(std::vector<int> missing) {
    std::string error;
    folder_ = app::TemporaryFolder::Create(error);
    if (!folder_) return;
    fs::copy(HANGAR_CONTENT_DIR, folder_->path(), fs::copy_options::recursive);
    // The dash is part of the match: without it, index 1 would also remove files that start with
    // "10-" or "15-".
    for (const auto& entry : fs::directory_iterator(folder_->path() / "scenes"))
      for (int index : missing)
        if (entry.path().filename().string().starts_with(std::to_string(index) + "-")) fs::remove(entry.path());
  }
  std::string path() const { return folder_ ? folder_->path().string() : ""; }

 private:
  // Owns the copy. Tests declare the ContentWithout before the harness, so it is destroyed after
  // the harness that reads from it.
  std::unique_ptr<app::TemporaryFolder> folder_;
};

void TapAndSettle(GameHarness& game, const std::string& name) {
  game.Tap(name);
  game.finger().RunSeconds(kTapSettles);
}

// ---------------------------------------------------------------- a scene that cannot be loaded

TEST(SceneThatCannotLoad, OneFaultLineThenTheLevelSelectWithTheLocksAsTheyWere) {
  // Level 2 is opened in advance so that its button takes the tap. Its road leads through scene 1
  // to scene 5, the one removed here.
  const ContentWithout content({5});
  GameHarness game({.contentDir = content.path(), .prefs = {{"Level2Lock", 1}}});
  ASSERT_TRUE(game.ok());
  game.LoadScene(3);
  game.finger().RunSeconds(0.5);
  TapAndSettle(game, "lock2");
  // The fourth load is the return to the level select. The extra second after it would bring to
  // light a retry or a second fault, either of which would lengthen the exact lists below.
  ASSERT_TRUE(game.RunUntil([&] { return game.loads().size() >= 4; }, 10));
  game.RunSeconds(1);
  EXPECT_THAT(game.loads(), ElementsAre("3", "1", "5", "3"));
  EXPECT_THAT(game.world().faults(), ElementsAre("no scene file for build index 5"));
  EXPECT_EQ(game.world().sceneIndex(), 3);
  EXPECT_EQ(game.Pref("Level2Lock"), 1);
  EXPECT_EQ(game.Pref("Level3Lock"), 0);
  // The seeded Level2Lock does not show up as a Pref event, so an empty list means that the game
  // itself wrote nothing.
  EXPECT_THAT(game.events().Texts(EventKind::Pref), IsEmpty()) << "nothing is unlocked or written";
  // Alpha 1 is a padlock in view and alpha 0 a hidden one, so level 3 is still shut while level 2
  // stays open.
  EXPECT_EQ(game.world().Find("jindra3")->sprite()->color.a, 1) << "the next level keeps its padlock";
  EXPECT_EQ(game.world().Find("jindra2")->sprite()->color.a, 0);
}

// With scene 3 gone the usual refuge is itself the missing scene, so the fallback has to be scene
// 2. Otherwise the game would keep asking for a scene it cannot load.
TEST(SceneThatCannotLoad, WithoutALevelSelectTheMainMenuTakesThePlayer) {
  const ContentWithout content({3});
  GameHarness game({.contentDir = content.path()});
  ASSERT_TRUE(game.ok());
  game.LoadScene(0);
  ASSERT_TRUE(game.RunUntil([&] { return game.world().sceneIndex() == 2; }, 20));
  game.finger().RunSeconds(kMenuIntro);
  TapAndSettle(game, "play");
  ASSERT_TRUE(game.RunUntil([&] { return game.loads().size() >= 5; }, 10));
  game.RunSeconds(1);
  EXPECT_THAT(game.loads(), ElementsAre("0", "2", "1", "3", "2"));
  EXPECT_THAT(game.world().faults(), ElementsAre("no scene file for build index 3"));
  EXPECT_EQ(game.world().sceneIndex(), 2);
}

// ---------------------------------------------------------------- the music on a return home

TEST(MenuMusic, PlaysOnFromWhereItWasWhenThePlayerComesHome) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  game.LoadScene(0);
  ASSERT_TRUE(game.RunUntil([&] { return game.world().sceneIndex() == 2; }, 20));
  game.finger().RunSeconds(kMenuIntro);
  const AudioSource& music = *game.world().Find("bgsound")->audio();
  // Copied by value, because music and kept turn out to be the same source; comparing through the
  // two references would match even after a restart.
  const double started = music.startedAt();
  TapAndSettle(game, "play");
  ASSERT_TRUE(game.RunUntil([&] { return game.world().sceneIndex() == 3; }, 10));
  game.finger().RunSeconds(0.5);
  TapAndSettle(game, "home");
  ASSERT_TRUE(game.RunUntil([&] { return game.world().sceneIndex() == 2; }, 20));
  game.RunSeconds(1);
  int musicObjects = 0;
  // Find returns a single object and would hide a duplicate, so the objects are counted by name.
  // Each comparison adds 1 or 0.
  for (const Object* o : game.world().Objects()) musicObjects += o->name() == "bgsound";
  EXPECT_EQ(musicObjects, 1) << "the second music object went";
  const AudioSource& kept = *game.world().Find("bgsound")->audio();
  EXPECT_EQ(&kept, &music);
  EXPECT_TRUE(kept.IsPlaying());
  EXPECT_EQ(kept.startedAt(), started) << "not restarted from the top";
  // The trace counts requests to play, one for each visit to the menu. The second request leaves
  // startedAt alone because the source is already playing.
  EXPECT_EQ(game.events().Count(EventKind::Sound, "bgsound play"), 2u) << "the menu still asks for it";
}

// ---------------------------------------------------------------- the back key in a station

TEST(BackKeyInAStation, LeavesForTheLevelSelectWithTheLocksAsTheyAre) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  game.LoadScene(4);
  game.RunSeconds(5);
  game.world().device().backKeyReleased = true;
  game.RunSeconds(0.5);
  // The station goes straight to scene 3, without the stop at scene 1 that a trip from the level
  // select makes.
  EXPECT_THAT(game.loads(), ElementsAre("4", "3"));
  EXPECT_THAT(game.events().Texts(EventKind::Pref), IsEmpty());
  EXPECT_EQ(game.Pref("Level2Lock"), 0);
  EXPECT_THAT(game.world().faults(), IsEmpty());
}

TEST(BackKeyInAStation, TheAirplaneKeptForTheFinaleGoesWithIt) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  // Made by hand and marked to outlive scene loads, in place of playing the earlier stations. The
  // check after loading scene 15 shows that it did survive a load, so its absence later is due to
  // the back key.
  game.world().CreateObject("zandor1").SurviveLoads();
  game.LoadScene(15);
  game.RunSeconds(1);
  ASSERT_NE(game.world().Find("zandor1"), nullptr);
  game.world().device().backKeyReleased = true;
  game.RunSeconds(0.5);
  EXPECT_EQ(game.world().sceneIndex(), 3);
  EXPECT_EQ(game.world().Find("zandor1"), nullptr);
}

// ---------------------------------------------------------------- padlocks and newly opened levels

TEST(LockedLevel, APadlockTappedShakesWithAShortSoundAndNothingElseChanges) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  game.LoadScene(3);
  game.finger().RunSeconds(0.5);
  const Object& padlock = *game.world().Find("jindra3");
  const Vec3 home = padlock.WorldPosition();
  // Also drops the record of the LoadScene call above, which is why loads() can be expected empty
  // below.
  game.events().Clear();
  const Vec3 button = game.world().Find("lock3")->WorldPosition();
  game.finger().Tap({button.x - 0.5f, button.y + 0.3f});   // on the level's digit, away from the padlock
  EXPECT_EQ(game.events().Count(EventKind::Sound, "locked play"), 1u);
  EXPECT_TRUE(game.world().tweens().IsTweening(padlock));
  // One second is enough for the shake to end. The position is then compared with the one copied
  // before the tap, so a shake that left the padlock shifted would fail.
  game.RunSeconds(1);
  EXPECT_NEAR(padlock.WorldPosition().x, home.x, 1e-4);
  EXPECT_NEAR(padlock.WorldPosition().y, home.y, 1e-4);
  EXPECT_EQ(game.world().sceneIndex(), 3);
  EXPECT_THAT(game.loads(), IsEmpty());
  EXPECT_THAT(game.events().Texts(EventKind::Pref), IsEmpty());
  EXPECT_FALSE(game.world().Find("lock3")->Get<TapButton>()->enabled());
}

TEST(LockedLevel, AnOpenLevelsButtonTakesTheTapBeforeItsHiddenPadlock) {
  GameHarness game({.prefs = {{"Level2Lock", 1}}});
  ASSERT_TRUE(game.ok());
  game.LoadScene(3);
  game.finger().RunSeconds(0.5);
  TapAndSettle(game, "lock2");
  EXPECT_EQ(game.events().Count(EventKind::Sound, "locked play"), 0u);
  // After 0.15 s the load may still be pending or already done. Taking the pending index if there
  // is one, and the current scene if not, accepts both; 1 is the first scene on the way to the
  // level.
  EXPECT_EQ(game.world().pendingLoad().value_or(game.world().sceneIndex()), 1);
}

TEST(NewlyOpenedLevel, SparklesOnTheFirstVisitAfterItOpened) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  game.LoadScene(3);
  game.RunSeconds(0.5);
  EXPECT_EQ(game.events().Count(EventKind::Particles, "sparkle2 play"), 0u) << "nothing is new on the first visit";
  // Written straight to the store between two visits, so the level select can learn of the opening
  // only by comparing the locks with what it knew before.
  game.prefs().SetInt("Level2Lock", 1);   // as the molding station's next button does
  game.LoadScene(3);
  game.RunSeconds(0.5);
  EXPECT_EQ(game.events().Count(EventKind::Particles, "sparkle2 play"), 1u);
  EXPECT_EQ(game.events().Count(EventKind::Sound, "opensound play"), 1u);
  EXPECT_EQ(game.events().Count(EventKind::Particles, "sparkle3 play"), 0u);
  game.LoadScene(3);
  game.RunSeconds(0.5);
  // The events of all three visits add up in one trace, so a count still at 1 means that the third
  // visit added none.
  EXPECT_EQ(game.events().Count(EventKind::Particles, "sparkle2 play"), 1u) << "only once";
}

// ---------------------------------------------------------------- the main menu on its own

TEST(MainMenuOnItsOwn, HasNoAdvertisingServiceAndSaysNothingOfIt) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  // Scene 0 is skipped on purpose: it is the scene the advertising test below loads to get the
  // service running.
  game.LoadScene(2);
  game.RunSeconds(1);
  EXPECT_THAT(game.world().faults(), IsEmpty());
}

// ---------------------------------------------------------------- advertising offline

TEST(AdBackoff, FailuresInARowWaitLongerUpToAMinuteAndASuccessStartsAgain) {
  AdBackoff backoff;
  std::vector<double> waits;
  for (int i = 0; i < 10; ++i) waits.push_back(backoff.Failed(0.5));
  // The first retry is immediate, the second waits the 0.5 s passed in, and each one after that
  // doubles: 32 s is followed by 60 s because 64 s exceeds the limit. Reset brings back the
  // immediate retry.
  EXPECT_THAT(waits, ElementsAre(0, 0.5, 1, 2, 4, 8, 16, 32, 60, 60));
  backoff.Reset();
  EXPECT_EQ(backoff.Failed(0.5), 0);
}

// Seconds between consecutive log lines that start with `prefix`.
std::vector<double> Gaps(const EventLog& events, const std::string& prefix) {
  // Times of 3, 5 and 9 s give gaps of 2 and 4 s. With fewer than two matching lines the result is
  // empty.
  std::vector<double> times, gaps;
  for (const RecordedEvent& e : events.Of(EventKind::Log))
    if (e.text.starts_with(prefix)) times.push_back(e.time);
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  return gaps;
}

TEST(AdsOffline, TheServiceLogsEachFailureAndRetriesLessAndLessOftenThenAtOnceWhenOnline) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  game.LoadScene(0);
  // With the waits of AdBackoff, the ninth failure comes after about 63.5 s and one more follows
  // each minute, so 420 s hold about 14. A retry every half second would give hundreds, far above
  // the limit of 20.
  game.RunSeconds(7 * 60);
  const std::string failed = "HandleInterstitialFailedToLoad event received with message: No internet connection";
  const size_t failures = game.events().Count(EventKind::Log, failed);
  EXPECT_GE(failures, 8u);
  EXPECT_LE(failures, 20u) << "no longer every half second";
  const std::vector<double> gaps = Gaps(game.events(), "HandleInterstitialFailedToLoad");
  // Makes sure that there is a last gap to read below, and enough of them for the comparison of
  // neighbours to mean something.
  ASSERT_GE(gaps.size(), 4u);
  for (size_t i = 1; i < gaps.size(); ++i) EXPECT_GE(gaps[i], gaps[i - 1] - 1e-6) << "the wait only grows";
  EXPECT_LE(gaps.back(), 60 + 0.5 + 2 * kFrame) << "at most a minute besides the SDK's own time";
  EXPECT_GE(game.events().Count(EventKind::Log, "RewardedAdFailedToLoad event received with message: No internet connection"),
            8u);

  // Back online: the waiting retries go at once and load.
  const double online = game.world().gameTime();
  // The device's network state and the advertising service's own state are separate switches, and
  // both have to change for the game to be online.
  game.world().device().reachability = Reachability::LocalNetwork;
  game.world().ads()->SetOnline(true);
  game.RunSeconds(2);
  const auto loaded = game.events().First(EventKind::Log, "HandleInterstitialLoaded event received");
  ASSERT_TRUE(loaded.has_value());
  // By now the wait between retries has grown to as much as a minute, so a load within one second
  // shows that the pending wait was cut short and not merely run out.
  EXPECT_LT(loaded->time - online, 1.0);
}

}  // namespace
}  // namespace hangar
