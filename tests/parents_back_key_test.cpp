// The back key (Escape) in the main menu's grown-up panels, played on the real
// scene content: it closes the gate, the parents' corner or the corner's
// confirmation as their own close buttons do, one at a time, and nothing else
// happens with it: no exit dialog, no scene load, no preference written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/main_menu.h"
#include "shell/parental_gate.h"
#include "support/game_harness.h"

namespace hangar {
namespace {

using ::testing::IsEmpty;

constexpr double kIntroEnds = GameHarness::kFrame + 0.5 + 2 + 1 + 1 + 1 + 1;
constexpr double kTapSettles = 0.6;        // past the button's re-arm time
constexpr double kDialogSlides = 1.6;      // the exit dialog's slide, and a little
constexpr float kDialogAwayX = 10.6f;      // where the exit dialog waits, off the screen

class MenuPanels : public GameHarness {
 public:
  MenuPanels() {
    if (!ok()) return;
    LoadScene(0);
    LoadScene(2);
    finger().RunSeconds(kIntroEnds + 0.1);
  }
  void Tap(const std::string& name) {
    GameHarness::Tap(name);
    finger().RunSeconds(kTapSettles);
  }
  // One back key, then long enough for an exit dialog to have slid in.
  void Back() {
    world().device().backKeyReleased = true;
    finger().RunSeconds(kDialogSlides);
  }
  bool Active(const std::string& name) { return world().Find(name)->ActiveInHierarchy(); }
  mainmenu& menu() { return *world().Find("mainmenu")->Get<mainmenu>(); }
  float DialogX() { return world().Find("pop")->WorldPosition().x; }
  void PassGate() {
    const int answer = world().Find("parentalGate")->Get<ParentalGate>()->answer();
    for (char digit : std::to_string(answer)) Tap(std::string("key") + digit);
  }
};

TEST(BackKeyInMenuPanels, ClosesTheOpenPanelAndNothingElse) {
  const struct {
    const char* name;
    std::vector<std::string> taps;     // what opens the panel
    const char* closed;                // what the back key closes
    std::vector<std::string> stayOpen; // what it leaves open
  } cases[] = {
      {"the gate before the corner", {"parents"}, "gate", {}},
      {"the gate before the store page", {"rate"}, "gate", {}},
      {"the corner", {"parents", "*gate"}, "corner", {}},
      {"the open-all confirmation", {"parents", "*gate", "openAll"}, "confirm", {"corner"}},
      {"the start-over confirmation", {"parents", "*gate", "startOver"}, "confirm", {"corner"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuPanels game;
    ASSERT_TRUE(game.ok());
    for (const std::string& tap : c.taps) {
      if (tap == "*gate") {
        game.PassGate();
      } else {
        game.Tap(tap);
      }
    }
    ASSERT_TRUE(game.Active(c.closed));
    const size_t prefsBefore = game.events().Of(EventKind::Pref).size();
    game.Back();
    EXPECT_FALSE(game.Active(c.closed));
    for (const std::string& open : c.stayOpen) EXPECT_TRUE(game.Active(open)) << open;
    EXPECT_FLOAT_EQ(game.DialogX(), kDialogAwayX) << "no exit dialog";
    EXPECT_EQ(game.world().sceneIndex(), 2);
    EXPECT_EQ(game.events().Of(EventKind::Pref).size(), prefsBefore) << "nothing is written, no level opened";
    EXPECT_THAT(game.events().Texts(EventKind::Url), IsEmpty());
    EXPECT_THAT(game.world().faults(), IsEmpty());
  }
}

TEST(BackKeyInMenuPanels, OnePressAtATimeLeadsBackToTheMenuWhoseBackKeyWorksAgain) {
  MenuPanels game;
  ASSERT_TRUE(game.ok());
  game.Tap("parents");
  game.PassGate();
  game.Tap("openAll");
  game.Back();
  EXPECT_FALSE(game.Active("confirm"));
  EXPECT_TRUE(game.Active("corner"));
  EXPECT_FALSE(game.menu().check) << "the menu waits while the corner is open";
  game.Back();
  EXPECT_FALSE(game.Active("corner"));
  EXPECT_TRUE(game.menu().check);
  EXPECT_FLOAT_EQ(game.DialogX(), kDialogAwayX);
  game.Back();
  EXPECT_NEAR(game.DialogX(), 0, 0.05) << "with every panel closed the back key opens the exit dialog";
  EXPECT_EQ(game.Pref("Level8Lock"), 0);
}

}  // namespace
}  // namespace hangar
