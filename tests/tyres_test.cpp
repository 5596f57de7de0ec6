// The tyre fixing station (build index 8) on the real scene content, played
// through pointer input as a child would: press each tyre where it waits,
// drag it to where the drop hint arrow points, tap the next button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "stations/tyres.h"
#include "stations/tyres_tools.h"
#include "support/auto_play.h"
#include "support/game_harness.h"
#include "support/station_test.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kClosingLine = " Next Button Comes inThe Scene 5 ... Tyre Fixing ";

class Tyres : public StationTest {
 protected:
  Tyres() : StationTest(8) {}

  scene5& Script() { return *Named("scene5").Get<scene5>(); }
  std::string TyreInPlay() { return Numbered("tyre", Script().counter); }
  // The tyre in play has come in, "Arrow1" points at it and its tool is attached.
  bool WaitForTyre() { return WaitForTool("Arrow1", [this] { return TyreInPlay(); }); }
  // Presses the waiting tyre, drags it to where "Arrow" points and lets go.
  void FitTyre() {
    ASSERT_TRUE(WaitForTyre());
    CarryToDropHint(TyreInPlay());
  }
  void FitBothTyres() {
    for (int k = 1; k <= 2; ++k) {
      SCOPED_TRACE(Numbered("tyre", k));
      FitTyre();
    }
  }
};

// ---------------------------------------------------------------- the whole station

using WholeStation = UnlockTest<Tyres>;

TEST_P(WholeStation, ChildFitsBothTyresAndGoesBackToTheLevelSelect) {
  SetLockBefore("Level5Lock");
  Start();
  FitBothTyres();
  ASSERT_TRUE(WaitForLog(kClosingLine));
  const double step20 = First(EventKind::Log, kClosingLine)->time;
  TapNextOnceIn(kClosingLine);
  ASSERT_TRUE(RunUntil([this] { return loaded_ == 3; }, 1));

  ExpectUnlocked();
  EXPECT_THAT(Texts(EventKind::Log), ElementsAre(kClosingLine));
  EXPECT_THAT(Texts(EventKind::Sound),
              ElementsAre("click play", "bestsound play", "click play", "coolsound play", "nicesound play",
                          "next play"));
  EXPECT_THAT(Texts(EventKind::Particles), ElementsAre("Hit1 play", "Hit4 play", "Line2 play"));
  EXPECT_NEAR(First(EventKind::Sound, "nicesound play")->time, step20 + 1, 1e-6) << "next1 1 s after Step20";
  EXPECT_EQ(s5_Drag1::count, 1) << "reset as each tyre's tool starts, raised as it lands";
  EXPECT_THAT(Texts(EventKind::Fault), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Level5Lock, WholeStation, LockCases(), LockCaseName);

TEST_F(Tyres, EachFittedTyreStaysShownOnItsPlaceAndTheNextButtonFliesIn) {
  Start();
  FitBothTyres();
  ASSERT_TRUE(WaitForLog(kClosingLine));
  RunTo(First(EventKind::Log, kClosingLine)->time + 2.1);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(world_.Find(Numbered("tyre", k)), nullptr) << k << " is gone";
    EXPECT_EQ(AlphaOf(Numbered("tyre", k) + "a"), 1) << k;
  }
  EXPECT_FLOAT_EQ(WorldAt("next").x, 3.8f);
  EXPECT_FLOAT_EQ(WorldAt("next").y, -2.45f);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow1"), 0);
}

// ---------------------------------------------------------------- the greetings

// The greeting follows the tyre's name, whichever turn it comes in: here
// "tyre2" is given a tool of its own and fitted before "tyre1".
TEST_F(Tyres, EachTyreIsGreetedByItsNameWhateverItsTurn) {
  Start();
  ASSERT_TRUE(WaitForTyre());
  Object& early = Named("tyre2");
  early.SetWorldPosition({-6, -2.68f, 0});
  early.Add<s5_Drag1>();
  pointer_.RunFrames(1);
  pointer_.Press(WorldAt("tyre2"));
  pointer_.MoveTo(WorldAt("tyre2a"));
  EXPECT_EQ(GreetingAt(world_.gameTime()), "coolsound+Hit4");
  pointer_.Release();

  pointer_.Press(WorldAt("tyre1"));
  pointer_.MoveTo(WorldAt("tyre1a"));
  EXPECT_EQ(GreetingAt(world_.gameTime()), "bestsound+Hit1");
  pointer_.Release();
  EXPECT_THAT(Texts(EventKind::Particles), ElementsAre("Hit4 play", "Hit1 play"));
}

// ---------------------------------------------------------------- the built-in player

TEST(TyresAutoPlay, TheBuiltInPlayerPlaysLevelFourFromTheLevelSelect) {
  GameHarness game({.prefs = {{"Level4Lock", 1}}});
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(AutoPlayLevel(game, 60));
  EXPECT_THAT(LoadsAndPrefs(game), ElementsAre("load 3", "load 1", "load 8", "pref Level5Lock 1", "load 3"));
}

}  // namespace
}  // namespace hangar
