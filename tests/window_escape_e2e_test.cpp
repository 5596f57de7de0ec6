// Escape in the real window's grown-up panels of the main menu, under Xvfb
// with xdotool: it closes the parents' gate, the parents' corner or the
// corner's confirmation, as their close buttons do, and nothing else: no exit
// dialog opens (the menu's play button still works), nothing is written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session/temp_folder.h"
#include "support/window_menu.h"
#include "support/x_session.h"

namespace hangar::app {
namespace {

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

  void Tap(Vec2 world) { ASSERT_TRUE(x_->Tap(world)) << x_->Report(); }
  // Waits for the `count`-th line holding `text`.
  void Sees(const std::string& text, size_t count = 1) { ASSERT_TRUE(x_->WaitFor(text, count)) << x_->Report(); }
  void OpenGate() { ASSERT_TRUE(TapButton(*x_, kMenuParents, "parents")); }
  void OpenCorner() { ASSERT_TRUE(OpenParentsCorner(*x_)); }
  // Past the menu's intro, told by taps where nothing reacts: only then does
  // Escape open the exit dialog, which it must not do here.
  void PastTheIntro() { ASSERT_TRUE(x_->AwaitGameTime(kMenuButtonsOn, kMenuNowhere)) << x_->Report(); }
  void Escape() {
    const size_t before = x_->Count(" input back");
    x_->Key("Escape");
    ASSERT_NO_FATAL_FAILURE(Sees(" input back", before + 1));
  }
  // The menu's play button works at one tap: no panel and no exit dialog stands in front of it.
  void MenuPlays() {
    ASSERT_NO_FATAL_FAILURE(Tap(kMenuPlay));
    EXPECT_TRUE(x_->WaitFor(" load 1")) << x_->Report();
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
  ASSERT_TRUE(TapButton(*x_, kCornerOpenAll, "openAll"));
  ASSERT_NO_FATAL_FAILURE(PastTheIntro());
  ASSERT_NO_FATAL_FAILURE(Escape());
  // The confirmation is gone and the corner still open: its music switch takes the tap.
  ASSERT_NO_FATAL_FAILURE(Tap(kCornerMusic));
  ASSERT_NO_FATAL_FAILURE(Sees(" pref ParentMusic 0"));
  ASSERT_NO_FATAL_FAILURE(Escape());
  MenuPlays();
  EXPECT_EQ(x_->Count(" pref Level"), 0u) << "no level was opened\n" << x_->Report();
}

}  // namespace
}  // namespace hangar::app
