// Escape in the real window's grown-up panels of the main menu, under Xvfb
// with xdotool: it closes the parents' gate, the parents' corner or the
// corner's confirmation, as their close buttons do, and nothing else: no exit
// dialog opens (the menu's play button still works), nothing is written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session/temp_folder.h"
#include "shell/parental_gate.h"
#include "support/game_harness.h"
#include "support/x_session.h"

namespace hangar::app {
namespace {

// Past the menu's intro: only then does Escape open the exit dialog, which it must not do here.
constexpr double kIntroOver = 6.5;

// Where the main menu's buttons stand, in world units.
const Vec2 kParents{-7.3f, -4.35f}, kPlay{-0.78f, -1.98f}, kMusic{2.2f, 2.0f}, kOpenAll{-2.6f, -1.9f};
// A point on the panels' shade with nothing to press on it.
const Vec2 kNothing{-8.5f, 4.7f};

// The gate's first question in a menu started on its own with the default seed:
// nothing in the menu draws from the random source before it.
int FirstGateAnswer() {
  GameHarness game;
  game.LoadScene(2);
  game.RunSeconds(0.1);
  ParentalGate& gate = *game.world().Find("parentalGate")->Get<ParentalGate>();
  gate.Ask(ParentalGate::kCorner);
  return gate.answer();
}

class WindowEscape : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XSession::Available()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick's import";
    std::string error;
    folder_ = TemporaryFolder::Create(error);
    ASSERT_TRUE(folder_) << error;
    x_ = std::make_unique<XSession>(folder_->path(), 1280, 720);
    ASSERT_TRUE(x_->ok()) << x_->error();
    ASSERT_TRUE(x_->StartGame(2)) << x_->error();
  }

  void Tap(Vec2 world) { x_->Tap(x_->ScreenPoint(world)); }
  // A tap that the game answers with the button's own sound.
  void TapButton(Vec2 world, const std::string& button) {
    const std::string heard = " sound " + button + " play";
    const size_t before = x_->Count(heard);
    ASSERT_TRUE(x_->Until([&] { return x_->Count(heard) > before; }, [&] { Tap(world); })) << x_->Report();
  }
  void OpenGate() { ASSERT_NO_FATAL_FAILURE(TapButton(kParents, "parents")); }
  void OpenCorner() {
    const int answer = FirstGateAnswer();
    ASSERT_NO_FATAL_FAILURE(OpenGate());
    for (char digit : std::to_string(answer)) {
      const int key = digit == '0' ? 9 : digit - '1';   // keys 1..5 above, 6..9 and 0 below
      const std::string heard = std::string(" sound key") + digit + " play";
      const size_t before = x_->Count(heard);
      Tap({-3.4f + 1.7f * static_cast<float>(key % 5), key < 5 ? -1.15f : -2.55f});   // once: a second would be typed
      ASSERT_TRUE(x_->WaitFor([&] { return x_->Count(heard) > before; })) << x_->Report();
    }
  }
  // Taps where nothing reacts until the game's clock has passed the menu's intro.
  void PastTheIntro() {
    ASSERT_TRUE(x_->Until([&] { return x_->LastGameTime() > kIntroOver; }, [&] { Tap(kNothing); })) << x_->Report();
  }
  void Escape() {
    const size_t before = x_->Count(" input back");
    x_->Key("Escape");
    ASSERT_TRUE(x_->WaitFor([&] { return x_->Count(" input back") > before; })) << x_->Report();
  }
  // The menu's play button works: no panel and no exit dialog stands in front of it.
  void MenuPlays() {
    EXPECT_TRUE(x_->Until(" load 1", [&] { Tap(kPlay); })) << x_->Report();
    EXPECT_EQ(x_->Count(" quit"), 0u);
  }

  std::unique_ptr<TemporaryFolder> folder_;
  std::unique_ptr<XSession> x_;
};

TEST_F(WindowEscape, InTheGateItClosesTheGate) {
  ASSERT_NO_FATAL_FAILURE(OpenGate());
  ASSERT_NO_FATAL_FAILURE(PastTheIntro());
  ASSERT_NO_FATAL_FAILURE(Escape());
  MenuPlays();
}

TEST_F(WindowEscape, InTheCornerItClosesTheCornerAndChangesNoChoice) {
  ASSERT_NO_FATAL_FAILURE(OpenCorner());
  ASSERT_NO_FATAL_FAILURE(PastTheIntro());
  ASSERT_NO_FATAL_FAILURE(Escape());
  MenuPlays();
  EXPECT_EQ(x_->Count(" pref "), 0u) << x_->Report();
}

TEST_F(WindowEscape, InTheConfirmationItAnswersNoAndTheNextClosesTheCorner) {
  ASSERT_NO_FATAL_FAILURE(OpenCorner());
  ASSERT_NO_FATAL_FAILURE(TapButton(kOpenAll, "openAll"));
  ASSERT_NO_FATAL_FAILURE(PastTheIntro());
  ASSERT_NO_FATAL_FAILURE(Escape());
  // The confirmation is gone and the corner still open: its music switch takes the tap.
  ASSERT_TRUE(x_->Until(" pref ParentMusic 0", [&] { Tap(kMusic); })) << x_->Report();
  ASSERT_NO_FATAL_FAILURE(Escape());
  MenuPlays();
  EXPECT_EQ(x_->Count(" pref Level"), 0u) << "no level was opened\n" << x_->Report();
}

}  // namespace
}  // namespace hangar::app
