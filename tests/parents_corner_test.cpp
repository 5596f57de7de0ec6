// The parents' corner of the main menu, played on the real scene content with
// a finger: the gate that a grown-up passes and a child's taps do not, the
// choices it keeps in the preference store, and the rate link behind the gate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <map>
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

// The test clock moves in steps of this length, so the times below are sums of seconds plus a
// frame.
constexpr double kFrame = PointerDriver::kFrameTime;
// The menu's opening takes 6.5 s and one frame. The constructor below runs 0.1 s past it, so that
// a test's first tap meets a menu at rest.
constexpr double kIntroEnds = kFrame + 0.5 + 2 + 1 + 1 + 1 + 1;
constexpr double kTapSettles = 0.6;   // past the button's re-arm time
constexpr const char* kStorePage = "https://store.example/apps/details?id=com.example.littlehangar";

// The harness brought to the main menu, with taps that wait until the buttons are ready again. A
// constructor cannot end a test with ASSERT, so it returns early when ok() is false, and each test
// checks ok() before it touches the scene.
class Corner : public GameHarness {
 public:
  explicit Corner(const HarnessOptions& options = {}) : GameHarness(options) {
    if (!ok()) return;
    // Left to run, scene 0 leads on to scene 2 by itself; loading both here skips that wait.
    LoadScene(0);
    LoadScene(2);
    finger().RunSeconds(kIntroEnds + 0.1);
  }
  // Hides the harness's Tap, so the call inside must be qualified or it would recurse without end.
  // The 0.6 s afterwards lets the same button take the next tap: 111 on the keypad is key1 three
  // times.
  void Tap(const std::string& name) {
    GameHarness::Tap(name);
    finger().RunSeconds(kTapSettles);
  }
  // The name must exist in the scene, as the result of Find is dereferenced unchecked. Find has to
  // return inactive objects too, since the closed gate is looked up here.
  bool Active(const std::string& name) { return world().Find(name)->ActiveInHierarchy(); }
  ParentalGate& gate() { return *world().Find("parentalGate")->Get<ParentalGate>(); }
  mainmenu& menu() { return *world().Find("mainmenu")->Get<mainmenu>(); }
  // Types a number on the gate's keypad.
  void Type(int number) {
    // Digits go in from the left: 123 taps key1, key2 and key3. No key confirms the entry; the
    // gate judges it once the digits are in, so callers pass three digits, the length of an
    // answer.
    for (char digit : std::to_string(number)) Tap(std::string("key") + digit);
  }
  // The answer is read once, before the first key goes down, so nothing that typing changes in the
  // gate can alter the number being typed.
  void PassGate() { Type(gate().answer()); }
  // Uses the sprite's current frame as an index into its art's frame names, so that tests can
  // compare with "on" or "open" instead of bare numbers.
  std::string Frame(const std::string& name) {
    const Sprite& sprite = *world().Find(name)->sprite();
    return sprite.art->frameNames[static_cast<size_t>(sprite.frame)];
  }
};

// Reads a sum such as "sixty-four plus fifty-nine" the way a grown-up does.
int SumOfWords(const std::string& question) {
  // Words missing here count as nothing. That suits "plus", but a question with "ten" or
  // "thirteen" would come out too low and fail the comparison with the gate's answer.
  static const std::map<std::string, int> kWords = {
      {"one", 1},     {"two", 2},     {"three", 3},  {"four", 4},    {"five", 5},    {"six", 6},
      {"seven", 7},   {"eight", 8},   {"nine", 9},   {"twenty", 20}, {"thirty", 30}, {"forty", 40},
      {"fifty", 50},  {"sixty", 60},  {"seventy", 70}, {"eighty", 80}, {"ninety", 90}};
  int sum = 0;
  std::string word;
  // The added space ends the last word, which would otherwise not be looked up. "sixty-four plus
  // fifty-nine" gives 60 + 4 + 0 + 50 + 9 = 123.
  for (char c : question + ' ') {
    if (c == ' ' || c == '-') {
      if (auto found = kWords.find(word); found != kWords.end()) sum += found->second;
      word.clear();
    } else {
      word += c;
    }
  }
  return sum;
}

TEST(ParentsCornerGate, AsksASumInWordsWithAThreeDigitAnswerAndHoldsOffTheMenu) {
  Corner game;
  ASSERT_TRUE(game.ok());
  EXPECT_FALSE(game.Active("gate"));
  // Each round leaves through gateClose with nothing typed, which must not count as a wrong
  // answer: the next round expects keys again, not the waiting notice.
  for (int ask = 0; ask < 20; ++ask) {
    game.Tap("parents");
    ASSERT_TRUE(game.Active("gate"));
    EXPECT_FALSE(game.Active("corner"));
    const std::string question = game.gate().question();
    EXPECT_THAT(question, ::testing::MatchesRegex("[a-z]+(-[a-z]+)? plus [a-z]+(-[a-z]+)?"));
    EXPECT_EQ(SumOfWords(question), game.gate().answer()) << question;
    EXPECT_EQ(std::to_string(game.gate().answer()).size(), 3u) << question;
    EXPECT_TRUE(game.Active("key7"));
    EXPECT_FALSE(game.menu().check) << "the back key waits while the gate is open";
    game.Tap("play");
    EXPECT_EQ(game.world().sceneIndex(), 2) << "the gate's shade takes the taps meant for the menu";
    game.Tap("gateClose");
    EXPECT_FALSE(game.Active("gate"));
    EXPECT_TRUE(game.menu().check);
  }
}

// After each wrong answer the gate stays shut: 30 s, then twice as long for each
// further wrong answer in a row, 10 min at most. While it waits it opens on a
// notice without keys; the tries a child's random taps get come ever more rarely.
TEST(ParentsCornerGate, AWrongAnswerShutsItForAWaitThatGrowsWithEachWrongAnswer) {
  Corner game;
  ASSERT_TRUE(game.ok());
  // Doubling from 30 s gives 480 s for the fifth wrong answer; the sixth would be 960 s and is
  // held at 600 s. The seventh entry checks that the wait stays there.
  const double waits[] = {30, 60, 120, 240, 480, 600, 600};
  for (int miss = 0; miss < static_cast<int>(std::size(waits)); ++miss) {
    SCOPED_TRACE("wrong answer " + std::to_string(miss + 1));
    game.Tap("parents");
    ASSERT_TRUE(game.Active("key1")) << "a question is asked";
    // 111 is wrong unless it happens to be the answer, and then 112 is. Both have three digits, so
    // the entry completes as a right one would.
    const int wrong = game.gate().answer() == 111 ? 112 : 111;
    game.Type(wrong);
    EXPECT_FALSE(game.Active("gate"));
    EXPECT_FALSE(game.Active("corner"));
    EXPECT_TRUE(game.menu().check);
    EXPECT_EQ(game.Pref("ParentGateMisses"), miss + 1);
    // Read after the last key's 0.6 s of settling, so the gate has been shut slightly longer than
    // this time says. The probe one second early leaves room for that.
    const double shutAt = game.world().realTime();

    game.Tap("parents");
    EXPECT_TRUE(game.Active("gate")) << "it opens on the notice";
    EXPECT_FALSE(game.Active("key1")) << "and no key to type on";
    EXPECT_EQ(game.gate().question(), "");
    game.Tap("gateClose");
    EXPECT_TRUE(game.menu().check);
    // Runs to a point in time, not for a fixed length, since the taps on the notice have used up
    // part of the wait. After the first miss the stops are 29 s and 30.5 s after shutAt.
    game.finger().RunSeconds(shutAt + waits[miss] - 1 - game.world().realTime());
    game.Tap("parents");
    EXPECT_FALSE(game.Active("key1")) << "a second before the wait ends";
    game.Tap("gateClose");
    game.finger().RunSeconds(shutAt + waits[miss] + 0.5 - game.world().realTime());
  }
  game.Tap("parents");
  game.PassGate();
  EXPECT_TRUE(game.Active("corner"));
  EXPECT_EQ(game.Pref("ParentGateMisses"), 0) << "a right answer ends the count";
}

TEST(ParentsCornerGate, ANewRunWaitsAfterTheWrongAnswersOfTheLastOne) {
  Corner game({.prefs = {{"ParentGateMisses", 3}}});
  ASSERT_TRUE(game.ok());
  game.Tap("parents");
  EXPECT_TRUE(game.Active("gate"));
  EXPECT_FALSE(game.Active("key1")) << "restarting the game does not end the wait";
  game.Tap("gateClose");
  // Two taps settling for 0.6 s each and these 118 s put the next tap about 119.2 s after the
  // first one, just short of 120 s. The last tap comes at about 122.4 s.
  game.finger().RunSeconds(118);
  game.Tap("parents");
  EXPECT_FALSE(game.Active("key1"));
  game.Tap("gateClose");
  game.finger().RunSeconds(2);
  game.Tap("parents");
  EXPECT_TRUE(game.Active("key1")) << "the third wrong answer's wait of 2 min has passed";
  game.PassGate();
  EXPECT_TRUE(game.Active("corner"));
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
  // Without this check the tap below would prove nothing, as a gate that stays closed matters only
  // while the dialog is up.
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
  // Reads the store afresh, so the keys the toggles write and the keys Read looks for have to
  // agree.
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
  // Pref gives 0 for a missing key as well as for a stored 0, so this line cannot tell them apart;
  // the look at Find below shows that the key is absent.
  EXPECT_EQ(game.Pref("Level1Lock"), 0) << "level 1 is always open and its key is never written";
  EXPECT_FALSE(game.prefs().Find("Level1Lock").has_value());
}

}  // namespace
}  // namespace hangar
