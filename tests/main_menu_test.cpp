// The main menu, run through engine frames on the real scene content and
// driven by a finger: the intro, the buttons, the exit dialog on the back key
// and the privacy panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/tap_button.h"
#include "platform/world.h"
#include "shell/game_manager.h"
#include "shell/mob_ads_network.h"
#include "shell/parental_gate.h"
#include "support/game_harness.h"

namespace hangar {
namespace {

using ::testing::IsEmpty;

// The finger's own frame time, so frames run directly on the world and frames run by the finger
// advance the clock equally.
constexpr double kFrame = PointerDriver::kFrameTime;
// Start runs in the first frame; then 0.5 s, the man's 2 s, the title's 1 s,
// play's 1 s, rate's 1 s and the last 1 s before `exit1`.
constexpr double kIntroEnds = kFrame + 0.5 + 2 + 1 + 1 + 1 + 1;
// The x position of the dialog while it waits to the right of the view; open, it stands at 0.
constexpr float kDialogAway = 10.6f;
constexpr double kTapSettles = 0.15;

// The app's own wiring on the real content, with every event recorded, opened
// on the main menu as the splash leaves it (the advertising service alive).
class Menu : public GameHarness {
 public:
  // The order matters: the advertising service comes from scene 0 and must already exist when the
  // menu, scene 2, starts. If the harness failed nothing is loaded, which is why each test asserts
  // ok() first.
  Menu() {
    if (!ok()) return;
    LoadScene(0);
    LoadScene(2);
  }

  // Whole frames by the finger's clock, whatever the game's time scale.
  void RunSeconds(double seconds) { finger().RunSeconds(seconds); }
  // Runs to an absolute game time, not for a duration, so a time already reached runs no frame.
  // The half frame of slack absorbs rounding: if the summed frames come to 0.9999999 for a target
  // of 1, the loop stops there instead of running one frame more.
  void RunTo(double gameTime) {
    while (world().gameTime() < gameTime - kFrame / 2) world().Frame(kFrame);
  }
  // The flag is raised before the frame, so the scripts of that same frame see the key.
  void Back() {
    world().device().backKeyReleased = true;
    world().Frame(kFrame);
  }
  // A tap completes once the button's press feedback has run (a few frames).
  void Tap(const std::string& name) {
    // The qualified name calls the harness's version, which this one hides; unqualified, the call
    // would recurse without end.
    GameHarness::Tap(name);
    RunSeconds(kTapSettles);
  }
  // After `exit1`, with the buttons working.
  void PastIntro() { RunTo(kIntroEnds + 0.1); }

  float PopX() { return world().Find("pop")->WorldPosition().x; }
  // Reads the flag of the tap button component, which is separate from the collider's flag read by
  // ColliderOn: a button can be off while its collider stays on.
  bool ButtonOn(const std::string& name) { return world().Find(name)->Get<TapButton>()->enabled(); }
  bool ColliderOn(const std::string& name) { return world().Find(name)->collider()->enabled; }
  bool Active(const std::string& name) { return world().Find(name)->ActiveInHierarchy(); }

  // The three menu buttons in order play, rate, PrivacyPolicies.
  std::vector<bool> MenuButtons() { return {ButtonOn("play"), ButtonOn("rate"), ButtonOn("PrivacyPolicies")}; }
};

const std::vector<bool> kAllOn{true, true, true};
const std::vector<bool> kAllOff{false, false, false};
// The state during the intro: play and rate wait for its end, while the privacy button works from
// the first frame.
const std::vector<bool> kOnlyPrivacy{false, false, true};

// ---------------------------------------------------------------- start and intro

TEST(MainMenuStart, MusicBannerAndButtonsOffWithTheirCollidersOn) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  // Checked before the first frame, so the false below shows that the menu itself left full
  // screen.
  ASSERT_TRUE(menu.world().device().fullScreen);
  menu.RunSeconds(kFrame);
  EXPECT_FALSE(menu.world().device().fullScreen);
  EXPECT_EQ(menu.MenuButtons(), kOnlyPrivacy);
  EXPECT_TRUE(menu.ColliderOn("play")) << "only the tap button's flag is cleared";
  EXPECT_TRUE(menu.ColliderOn("rate"));
  EXPECT_TRUE(menu.world().Find("bgsound")->audio()->IsPlaying());
  EXPECT_TRUE(menu.world().Find("bgsound")->audio()->loop);
  EXPECT_EQ(menu.events().Count(EventKind::Ad, "init"), 1u);
  // An assertion that ends the test, because the pointer is dereferenced below.
  ASSERT_NE(MobAdsNetwork::Live(menu.world()), nullptr);
  // The init call is recorded in the first frame, but the service's own flag is read only a second
  // later.
  menu.RunSeconds(1);
  EXPECT_TRUE(MobAdsNetwork::Live(menu.world())->initialized) << "the menu initialises the service it finds";
  EXPECT_THAT(menu.world().faults(), IsEmpty());
}

TEST(MainMenuIntro, EachPieceArrivesInTurnAndOnlyThenTheButtonsWork) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  struct Arrival {
    const char* name;
    double at;
    Vec2 to;
  };
  // Each time adds up the steps before it: the man lands after the 0.5 s wait and his 2 s, so at
  // 2.5, and the title, play and rate follow one second apart. One more second after rate gives
  // kIntroEnds.
  const Arrival arrivals[] = {{"man", kFrame + 2.5, {2.7555f, -1.022f}},
                              {"text", kFrame + 3.5, {-2, 0.31f}},
                              {"play", kFrame + 4.5, {-0.78f, -1.98f}},
                              {"rate", kFrame + 5.5, {-3.036f, -2.3f}}};
  for (const Arrival& a : arrivals) {
    SCOPED_TRACE(a.name);
    Object* o = menu.world().Find(a.name);
    // Taken once the previous piece has landed, so for the title this is about 2.5 s. At 3.3 s it
    // must have left this place without having arrived, and by 3.5 s plus a frame it must be
    // there.
    const Vec3 start = o->WorldPosition();
    menu.RunTo(a.at - 0.2);
    EXPECT_GT(std::hypot(o->WorldPosition().x - a.to.x, o->WorldPosition().y - a.to.y), 1e-3) << "still on its way";
    EXPECT_NE(o->WorldPosition(), start);
    menu.RunTo(a.at + kFrame);
    EXPECT_NEAR(o->WorldPosition().x, a.to.x, 1e-4);
    EXPECT_NEAR(o->WorldPosition().y, a.to.y, 1e-4);
    // Holds even after rate, the last piece, has landed: the flag waits for the final second.
    EXPECT_FALSE(GameManager::Instance(menu.world()).exit);
  }
  menu.RunTo(kIntroEnds - 0.1);
  EXPECT_EQ(menu.MenuButtons(), kOnlyPrivacy);
  menu.RunTo(kIntroEnds + 2 * kFrame);
  EXPECT_TRUE(GameManager::Instance(menu.world()).exit);
  EXPECT_EQ(menu.MenuButtons(), kAllOn);
}

TEST(MainMenuIntro, PlayAndRateKeepPulsingAndSpinningForAsLongAsTheMenuLives) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  // Twenty seconds past the intro, an animation that ran only once would long have stopped.
  menu.RunTo(kIntroEnds + 20);
  for (const char* name : {"play", "rate"}) {
    SCOPED_TRACE(name);
    Object* o = menu.world().Find(name);
    std::vector<float> scales, turns;
    for (int i = 0; i < 12; ++i) {
      menu.RunSeconds(0.1);
      scales.push_back(o->localScale().x);
      turns.push_back(o->localEuler().z);
    }
    // Twelve samples over 1.2 s; differing extremes prove movement without tying the test to a
    // particular pulse or turn.
    EXPECT_NE(*std::min_element(scales.begin(), scales.end()), *std::max_element(scales.begin(), scales.end()));
    EXPECT_NE(*std::min_element(turns.begin(), turns.end()), *std::max_element(turns.begin(), turns.end()));
  }
}

// ---------------------------------------------------------------- the exit dialog

TEST(MainMenuExitDialog, BackKeyDuringTheFirstIntroDoesNothing) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  // The times must ascend, because RunTo cannot go back. The last press comes 0.1 s before the
  // intro ends.
  for (double at : {0.2, 1.0, 3.0, 5.0, kIntroEnds - 0.1}) {
    menu.RunTo(at);
    menu.Back();
  }
  // Passes the end of the intro and leaves longer than the 1.5 s slide, so a key press that had
  // been stored up would show in the dialog's position.
  menu.RunSeconds(2);
  EXPECT_FLOAT_EQ(menu.PopX(), kDialogAway);
  EXPECT_EQ(menu.MenuButtons(), kAllOn) << "the intro ended as if no key had been pressed";
}

TEST(MainMenuExitDialog, BackKeySlidesTheDialogInAndSwitchesTheMenuOff) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  menu.PastIntro();
  menu.Back();
  // The menu is off in the very frame of the key, not once the slide has ended, so it cannot be
  // tapped beneath the arriving dialog.
  EXPECT_EQ(menu.MenuButtons(), kAllOff);
  // Half of the 1.5 s slide: the dialog must be moving by now, and the next wait completes it with
  // one frame to spare.
  menu.RunSeconds(0.75);
  EXPECT_LT(menu.PopX(), kDialogAway);
  menu.RunSeconds(0.75 + kFrame);
  EXPECT_NEAR(menu.PopX(), 0, 1e-4);
  EXPECT_NEAR(menu.world().Find("pop")->WorldPosition().y, 0, 1e-4);
}

TEST(MainMenuExitDialog, BackKeyWhileTheDialogIsOpenDoesNothing) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  menu.PastIntro();
  menu.Back();
  menu.RunSeconds(0.5);
  menu.Back();   // half way in: a second slide would restart the move from here
  // Together with the 0.5 s above this just exceeds one full slide. A move restarted by the second
  // key would need 1.5 s from there and would still be running, which the tween check below
  // detects.
  menu.RunSeconds(1 + 2 * kFrame);
  EXPECT_NEAR(menu.PopX(), 0, 1e-4);
  EXPECT_FALSE(menu.world().tweens().IsTweening(*menu.world().Find("pop")));
}

TEST(MainMenuExitDialog, NoSlidesItAwayAndTheBackKeyBringsItAgain) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  menu.PastIntro();
  menu.Back();
  menu.RunSeconds(1.6);
  menu.Tap("no");
  EXPECT_EQ(menu.events().Count(EventKind::Sound, "click play"), 1u);
  // The buttons come back with the tap, while the dialog is still sliding out.
  EXPECT_EQ(menu.MenuButtons(), kAllOn);
  // The 1.5 s slide and a small margin.
  menu.RunSeconds(1.6);
  EXPECT_NEAR(menu.PopX(), kDialogAway, 1e-4);
  menu.Back();
  menu.RunSeconds(1.6);
  EXPECT_NEAR(menu.PopX(), 0, 1e-4);
  EXPECT_EQ(menu.MenuButtons(), kAllOff);
}

TEST(MainMenuExitDialog, YesPlaysTheClickAndQuits) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  menu.PastIntro();
  menu.Back();
  menu.RunSeconds(1.6);
  menu.Tap("yes");
  EXPECT_TRUE(menu.world().device().quitRequested);
  // Ends the test if no quit was recorded, so the search below is sure to find one. A missing
  // click would give end(), which is not before the quit, and fail the comparison.
  ASSERT_EQ(menu.events().Count(EventKind::Quit, ""), 1u);
  EXPECT_EQ(menu.events().Count(EventKind::Sound, "click play"), 1u);
  const std::vector<RecordedEvent>& events = menu.events().all();
  const auto click = std::find_if(events.begin(), events.end(), [](const RecordedEvent& e) {
    return e.kind == EventKind::Sound && e.text == "click play";
  });
  const auto quit =
      std::find_if(events.begin(), events.end(), [](const RecordedEvent& e) { return e.kind == EventKind::Quit; });
  EXPECT_LT(click, quit) << "the click comes first";
}

TEST(MainMenuExitDialog, ItsButtonsWaitOutOfSightAndCannotBeHit) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  menu.PastIntro();
  for (const char* name : {"yes", "no"}) {
    Object* o = menu.world().Find(name);
    const Vec3 at = o->WorldPosition();
    // The position goes through screen coordinates because the viewport test takes those.
    EXPECT_FALSE(menu.world().ScreenInViewport(menu.world().WorldToScreen(at))) << name;
    // The edge of the view nearest to the button.
    menu.finger().Tap({8.8f, at.y});
    menu.RunSeconds(kTapSettles);
  }
  // A hit on "yes" would have requested the quit.
  EXPECT_FALSE(menu.world().device().quitRequested);
  EXPECT_NEAR(menu.PopX(), kDialogAway, 1e-4);
}

// ---------------------------------------------------------------- the privacy panel

TEST(MainMenuPrivacyPanel, OpeningAndClosingLeavesTheMenuAsBeforeWithTheBackKeyWorking) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  menu.PastIntro();
  EXPECT_FALSE(menu.Active("Policy"));
  EXPECT_FALSE(menu.Active("CloseBtns"));

  menu.Tap("PrivacyPolicies");
  EXPECT_TRUE(menu.Active("Policy"));
  EXPECT_TRUE(menu.Active("CloseBtns"));
  // The privacy button is off too, so the open panel cannot be opened a second time.
  EXPECT_EQ(menu.MenuButtons(), kAllOff);
  menu.Back();
  menu.RunSeconds(1.6);
  // A slide begun by the key would be finished after these 1.6 s, so an unmoved dialog means that
  // none was started.
  EXPECT_NEAR(menu.PopX(), kDialogAway, 1e-4) << "the back key is ignored while the panel is open";

  menu.RunSeconds(0.5);
  menu.Tap("CloseBtns");
  EXPECT_FALSE(menu.Active("Policy"));
  EXPECT_FALSE(menu.Active("CloseBtns"));
  EXPECT_EQ(menu.MenuButtons(), kAllOn);
  // The same key that was ignored above now opens the dialog, so closing the panel lifted the
  // block.
  menu.Back();
  menu.RunSeconds(1.6);
  EXPECT_NEAR(menu.PopX(), 0, 1e-4);
}

TEST(MainMenuPrivacyPanel, DuringTheIntroItEnablesPlayAndRateEarlyButTheBackKeyStillWaits) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  // One second in, the man is still on his way and play and rate are off.
  menu.RunTo(1);
  menu.Tap("PrivacyPolicies");
  menu.RunSeconds(0.5);
  menu.Tap("CloseBtns");
  EXPECT_EQ(menu.MenuButtons(), kAllOn) << "the panel's close switches every menu button on";
  // The buttons are all on, yet the key must do nothing: enabled buttons are not what lets it
  // through, only the end of the intro is.
  menu.Back();
  menu.RunTo(kIntroEnds - 0.1);
  EXPECT_NEAR(menu.PopX(), kDialogAway, 1e-4);
  menu.RunTo(kIntroEnds + 0.1);
  menu.Back();
  menu.RunSeconds(1.6);
  EXPECT_NEAR(menu.PopX(), 0, 1e-4);
}

TEST(MainMenuPrivacyPanel, ItsTextTellsWhatTheGameKeepsAndSends) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  std::string text;
  // The texts are joined with a space, so a phrase broken over two consecutive shapes is still
  // found: "level" and "progress" become "level progress".
  for (const Shape& shape : menu.world().Find("Policy")->sprite()->CurrentFrame()->shapes) text += shape.text + " ";
  EXPECT_THAT(text, ::testing::HasSubstr("level progress"));
  EXPECT_THAT(text, ::testing::HasSubstr("this device"));
  EXPECT_THAT(text, ::testing::HasSubstr("send nothing"));
  EXPECT_THAT(text, ::testing::HasSubstr("Nothing else is collected"));
}

// ---------------------------------------------------------------- play and rate

TEST(MainMenuButtons, RateOpensTheStorePageThroughTheParentalGate) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  menu.PastIntro();
  menu.Tap("rate");
  const std::string page = "https://store.example/apps/details?id=com.example.littlehangar";
  // The tap alone must not open the page; the count may rise only after the gate has been
  // answered.
  EXPECT_EQ(menu.events().Count(EventKind::Url, page), 0u);
  const int answer = menu.world().Find("parentalGate")->Get<ParentalGate>()->answer();
  // Types the answer from its first digit on: 42 would tap "key4" and then "key2".
  for (char digit : std::to_string(answer)) {
    menu.Tap(std::string("key") + digit);
    menu.RunSeconds(0.5);   // past the key's re-arm time
  }
  EXPECT_EQ(menu.events().Count(EventKind::Url, page), 1u);
}

TEST(MainMenuButtons, PlayGoesThroughTheLoadingSceneToTheLevelSelect) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  GameManager::Instance(menu.world()).sceneNumber = 0;   // as a fresh run has it: the splash
  menu.PastIntro();
  menu.Tap("play");
  EXPECT_FALSE(GameManager::Instance(menu.world()).exit);
  // The number names the destination, the level select, while the scene actually running is still
  // the loading scene, 1.
  EXPECT_EQ(GameManager::Instance(menu.world()).sceneNumber, 3);
  EXPECT_EQ(menu.world().sceneIndex(), 1);
  menu.RunSeconds(4.2);
  EXPECT_EQ(menu.world().sceneIndex(), 3);
}

TEST(MainMenuButtons, AfterAReturnThroughTheSplashTheBackKeyWaitsForTheIntroAgain) {
  Menu menu;
  ASSERT_TRUE(menu.ok());
  menu.PastIntro();
  menu.Tap("play");
  menu.RunSeconds(4.5);
  ASSERT_EQ(menu.world().sceneIndex(), 3);
  menu.Tap("home");
  ASSERT_EQ(menu.world().sceneIndex(), 0);
  while (menu.world().sceneIndex() != 2 && menu.world().gameTime() < 60) menu.world().Frame(kFrame);
  // The loop above also gives up after 60 s of game time, so this tells a menu that was reached
  // from a timeout.
  ASSERT_EQ(menu.world().sceneIndex(), 2);
  EXPECT_FALSE(GameManager::Instance(menu.world()).exit);
  // One second into the new intro. Even with the wait after the key, the check below falls well
  // before the intro's end at about 6.5 s.
  menu.RunSeconds(1);
  menu.Back();
  menu.RunSeconds(1.6);
  EXPECT_NEAR(menu.PopX(), kDialogAway, 1e-4);
  EXPECT_EQ(menu.events().Count(EventKind::Sound, "bgsound play"), 2u) << "the kept music object is played again";
  EXPECT_THAT(menu.world().faults(), IsEmpty());
}

}  // namespace
}  // namespace hangar
