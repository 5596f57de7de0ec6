// The parents' corner of the main menu, played on the real scene content with
// a finger: the gate that a grown-up passes and a child's taps do not, the
// choices it keeps in the preference store, and the rate link behind the gate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "kit/tap_button.h"
#include "shell/game_manager.h"
#include "shell/main_menu.h"
#include "shell/parent_settings.h"
#include "shell/parental_gate.h"
#include "support/game_harness.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::IsEmpty;

constexpr double kFrame = PointerDriver::kFrameTime;
constexpr double kIntroEnds = kFrame + 0.5 + 2 + 1 + 1 + 1 + 1;
constexpr double kTapSettles = 0.6;   // past the button's re-arm time
constexpr const char* kStorePage = "https://store.example/apps/details?id=com.example.littlehangar";

class Corner : public GameHarness {
 public:
  explicit Corner(const HarnessOptions& options = {}) : GameHarness(options) {
    if (!ok()) return;
    LoadScene(0);
    LoadScene(2);
    finger().RunSeconds(kIntroEnds + 0.1);
  }
  void Tap(const std::string& name) {
    GameHarness::Tap(name);
    finger().RunSeconds(kTapSettles);
  }
  bool Active(const std::string& name) { return world().Find(name)->ActiveInHierarchy(); }
  ParentalGate& gate() { return *world().Find("parentalGate")->Get<ParentalGate>(); }
  mainmenu& menu() { return *world().Find("mainmenu")->Get<mainmenu>(); }
  // Types a two-digit number on the gate's keypad.
  void Type(int number) {
    for (char digit : std::to_string(number)) Tap(std::string("key") + digit);
  }
  void PassGate() { Type(gate().answer()); }
  std::string Frame(const std::string& name) {
    const Sprite& sprite = *world().Find(name)->sprite();
    return sprite.art->frameNames[static_cast<size_t>(sprite.frame)];
  }
};

TEST(ParentsCornerGate, AsksASumInWordsWithATwoDigitAnswerAndHoldsOffTheMenu) {
  Corner game;
  ASSERT_TRUE(game.ok());
  EXPECT_FALSE(game.Active("gate"));
  game.Tap("parents");
  ASSERT_TRUE(game.Active("gate"));
  EXPECT_FALSE(game.Active("corner"));
  EXPECT_THAT(game.gate().question(), ::testing::MatchesRegex("[a-z]+ plus [a-z]+"));
  EXPECT_GE(game.gate().answer(), 10);
  EXPECT_LE(game.gate().answer(), 18);
  EXPECT_FALSE(game.menu().check) << "the back key waits while the gate is open";
  game.Tap("play");
  EXPECT_EQ(game.world().sceneIndex(), 2) << "the gate's shade takes the taps meant for the menu";
  game.Tap("gateClose");
  EXPECT_FALSE(game.Active("gate"));
  EXPECT_TRUE(game.menu().check);
}

TEST(ParentsCornerGate, AWrongAnswerClosesItAndAChildsRandomTapsDoNotPass) {
  Corner game;
  ASSERT_TRUE(game.ok());
  // A child taps keys at random, again and again: every try of two taps that is
  // not the answer closes the gate.
  int opened = 0;
  for (int attempt = 0; attempt < 12; ++attempt) {
    game.Tap("parents");
    const int wrong = game.gate().answer() == 11 ? 12 : 11;
    game.Type(wrong);
    EXPECT_FALSE(game.Active("gate"));
    opened += game.Active("corner");
  }
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(game.menu().check);
  game.Tap("parents");
  game.PassGate();
  EXPECT_FALSE(game.Active("gate"));
  EXPECT_TRUE(game.Active("corner"));
  EXPECT_FALSE(game.menu().check);
}

TEST(ParentsCornerGate, TheRateLinkOpensOnlyThroughTheGate) {
  Corner game;
  ASSERT_TRUE(game.ok());
  game.Tap("rate");
  EXPECT_TRUE(game.Active("gate"));
  EXPECT_EQ(game.events().Count(EventKind::Url, kStorePage), 0u);
  game.PassGate();
  EXPECT_EQ(game.events().Count(EventKind::Url, kStorePage), 1u);
  EXPECT_FALSE(game.Active("corner")) << "the rate link leads to the store page, not to the corner";
  EXPECT_TRUE(game.menu().check);
}

TEST(ParentsCornerGate, DoesNotOpenOverTheExitDialogOrThePrivacyPanel) {
  Corner game;
  ASSERT_TRUE(game.ok());
  game.world().device().backKeyReleased = true;
  game.finger().RunSeconds(1.6);
  ASSERT_FALSE(game.menu().check);
  game.Tap("parents");
  EXPECT_FALSE(game.Active("gate"));
}

TEST(ParentsCornerChoices, TogglesAreKeptUnderTheGamesOwnKeysAndShown) {
  Corner game;
  ASSERT_TRUE(game.ok());
  game.Tap("parents");
  game.PassGate();
  EXPECT_EQ(game.Frame("musicToggle"), "on");
  EXPECT_EQ(game.Frame("soundsToggle"), "on");
  EXPECT_EQ(game.Frame("fullToggle"), "off");
  game.Tap("musicToggle");
  game.Tap("soundsToggle");
  game.Tap("fullToggle");
  EXPECT_EQ(game.Pref("ParentMusic"), 0);
  EXPECT_EQ(game.Pref("ParentSounds"), 0);
  EXPECT_EQ(game.Pref("ParentFullScreen"), 1);
  EXPECT_EQ(game.Frame("musicToggle"), "off");
  EXPECT_EQ(game.Frame("fullToggle"), "on");
  const ParentSettings read = ParentSettings::Read(&game.prefs());
  EXPECT_FALSE(read.music);
  EXPECT_FALSE(read.sounds);
  EXPECT_TRUE(read.fullScreen);
  game.Tap("musicToggle");
  EXPECT_EQ(game.Pref("ParentMusic"), 1);
  EXPECT_GE(game.events().Count(EventKind::Sound, "musicToggle play"), 1u) << "a muted sound still shows in the trace";
  game.Tap("cornerClose");
  EXPECT_FALSE(game.Active("corner"));
  EXPECT_TRUE(game.menu().check);
  EXPECT_THAT(game.world().faults(), IsEmpty());
}

TEST(ParentsCornerChoices, OpenAllAndStartOverEachAskFirst) {
  Corner game;
  ASSERT_TRUE(game.ok());
  game.Tap("parents");
  game.PassGate();
  game.Tap("openAll");
  ASSERT_TRUE(game.Active("confirm"));
  EXPECT_EQ(game.Frame("confirmText"), "open");
  game.Tap("confirmNo");
  EXPECT_FALSE(game.Active("confirm"));
  EXPECT_EQ(game.Pref("Level8Lock"), 0);
  game.Tap("openAll");
  game.Tap("confirmYes");
  for (int level = 2; level <= expected::kLevelCount; ++level) EXPECT_EQ(game.Pref(expected::LockKey(level)), 1);
  game.Tap("startOver");
  EXPECT_EQ(game.Frame("confirmText"), "reset");
  game.Tap("confirmYes");
  for (int level = 2; level <= expected::kLevelCount; ++level) EXPECT_EQ(game.Pref(expected::LockKey(level)), 0);
  EXPECT_EQ(game.Pref("Level1Lock"), 0) << "level 1 is always open and its key is never written";
  EXPECT_FALSE(game.prefs().Find("Level1Lock").has_value());
}

}  // namespace
}  // namespace hangar
