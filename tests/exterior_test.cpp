// The exterior design station (build index 9) on the real scene content,
// played through pointer input as a child would: press each door where it
// waits, drag it to where the drop hint arrow points, tap the next button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "stations/exterior.h"
#include "stations/exterior_tools.h"
#include "support/auto_play.h"
#include "support/game_harness.h"
#include "support/station_test.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr const char* kClosingLine = " Next Button Comes in the Scene 6 .... Exteriour Design ";
constexpr int kDoors = 11;

std::string Door(int k) { return Numbered("door", k); }
std::string Place(int k) { return Door(k) + "a"; }

class Doors : public StationTest {
 protected:
  Doors() : StationTest(9) {}

  scene6& Script() { return *Named("scene6").Get<scene6>(); }
  std::string DoorInPlay() { return Door(Script().counter); }
  // The door in play has come in, "Arrow1" points at it and its tool is attached.
  bool WaitForDoor() { return WaitForTool("Arrow1", [this] { return DoorInPlay(); }); }
  // Presses the waiting door, drags it to where "Arrow" points and lets go.
  void FitDoor() {
    ASSERT_TRUE(WaitForDoor());
    CarryToDropHint(DoorInPlay());
  }
  void FitDoors(int count) {
    for (int k = 1; k <= count; ++k) {
      SCOPED_TRACE(Door(k));
      FitDoor();
    }
  }
  // Fits every door, noting in fittedAt_ the game time of the frame on which
  // each landed (its place came in at alpha 1).
  void FitAllNotingTimes() {
    for (int k = 1; k <= kDoors; ++k) {
      SCOPED_TRACE(Door(k));
      ASSERT_TRUE(WaitForDoor());
      pointer_.Press(WorldAt(Door(k)));
      const Vec2 tip = DropHintTip();
      ASSERT_TRUE(RunUntil([&] {
        pointer_.MoveTo(tip);
        return AlphaOf(Place(k)) == 1;
      }, 2));
      fittedAt_.push_back(world_.gameTime());
      pointer_.Release();
    }
  }

  std::vector<double> fittedAt_;
};

// ---------------------------------------------------------------- the whole station

using WholeStation = UnlockTest<Doors>;

TEST_P(WholeStation, ChildFitsElevenDoorsAndGoesBackToTheLevelSelect) {
  SetLockBefore("Level6Lock");
  Start();
  FitDoors(kDoors);
  ASSERT_TRUE(WaitForLog(kClosingLine));
  const double step20 = First(EventKind::Log, kClosingLine)->time;
  TapNextOnceIn(kClosingLine);
  ASSERT_TRUE(RunUntil([this] { return loaded_ == 3; }, 1));

  ExpectUnlocked();
  EXPECT_THAT(Texts(EventKind::Log), ElementsAre(kClosingLine));
  EXPECT_EQ(Count(EventKind::Sound, "click play"), kDoors);
  EXPECT_NEAR(First(EventKind::Sound, "goodsound play")->time, step20 + 1, 1e-6) << "next1 1 s after Step20";
  EXPECT_NEAR(First(EventKind::Particles, "Line4 play")->time, step20 + 1, 1e-6);
  EXPECT_EQ(s6_Drag1::count, 1) << "reset as each door's tool starts, raised as it lands";
  EXPECT_THAT(Texts(EventKind::Fault), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Level6Lock, WholeStation, LockCases(), LockCaseName);

// Each door's cheer and burst, on the frame it lands: the bursts "Hit1" ..
// "Hit5" come round in turn, the cheers are the door's own.
TEST_F(Doors, EachDoorIsGreetedWithItsOwnCheerAndBurst) {
  Start();
  FitAllNotingTimes();
  ASSERT_EQ(fittedAt_.size(), static_cast<size_t>(kDoors));
  std::vector<std::string> greetings;
  for (double t : fittedAt_) greetings.push_back(GreetingAt(t));
  EXPECT_THAT(greetings, ElementsAreArray({"bestsound+Hit1", "coolsound+Hit2", "goodworksound+Hit3",
                                           "niceworksound+Hit4", "awesomesound+Hit5", "funtasticsound+Hit1",
                                           "bestsound+Hit2", "supersound+Hit3", "coolsound+Hit4",
                                           "didsound+Hit5", "bestsound+Hit1"}));
  for (int k = 1; k <= kDoors; ++k) {
    EXPECT_EQ(world_.Find(Door(k)), nullptr) << Door(k) << " is gone";
    EXPECT_EQ(AlphaOf(Place(k)), 1) << Place(k) << " stays shown in its stead";
  }
}

TEST_F(Doors, TheNextButtonFliesInAndPulses) {
  Start();
  FitDoors(kDoors);
  ASSERT_TRUE(WaitForLog(kClosingLine));
  const double next1 = First(EventKind::Log, kClosingLine)->time + 1;
  const Vec3 restScale = Named("next").localScale();
  RunTo(next1 + 0.25);
  EXPECT_GT(Named("next").localScale().x, restScale.x) << "the pulse runs with the flight";
  RunTo(next1 + 1 + kFrame);
  EXPECT_FLOAT_EQ(WorldAt("next").x, 3.9f);
  EXPECT_FLOAT_EQ(WorldAt("next").y, -2.2f);
  EXPECT_THAT(Moving(), ElementsAre("next", "Arrow", "Arrow1"));
}

// ---------------------------------------------------------------- the landing

// Fitted on the drag frame that brings it within reach: in that frame its
// collider goes with its tool and it hides, waiting to be deleted.
TEST_F(Doors, ADoorIsFittedOnTheDragFrameThatBringsItWithinReach) {
  Start();
  ASSERT_TRUE(WaitForDoor());
  pointer_.Press(WorldAt("door1"));
  Object& door = Named("door1");
  bool sawTheFrame = false;
  door.Get<s6_Drag1>()->ActionMoveEvent.Subscribe([&] {
    if (door.Get<s6_Drag1>()) return;   // not landed yet
    sawTheFrame = true;
    EXPECT_EQ(door.collider(), nullptr) << "its collider goes with the tool";
    EXPECT_EQ(door.sprite()->color.a, 0);
    EXPECT_EQ(door.sprite()->sortingOrder, 0);
    EXPECT_TRUE(door.destroyPending());
  });
  pointer_.MoveTo(WorldAt("door1a") + Vec2{0.39f, 0.39f});
  EXPECT_TRUE(sawTheFrame);
  EXPECT_EQ(world_.Find("door1"), nullptr) << "deleted at the end of the frame it landed on";
}

// ---------------------------------------------------------------- the built-in player

TEST(DoorsAutoPlay, TheBuiltInPlayerPlaysLevelFiveFromTheLevelSelect) {
  GameHarness game({.prefs = {{"Level5Lock", 1}}});
  ASSERT_TRUE(game.ok());
  ASSERT_TRUE(AutoPlayLevel(game, 120));
  EXPECT_THAT(LoadsAndPrefs(game), ElementsAre("load 3", "load 1", "load 9", "pref Level6Lock 1", "load 3"));
}

}  // namespace
}  // namespace hangar
