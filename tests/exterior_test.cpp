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
#include "support/placement_station.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr const char* kClosingLine = " Next Button Comes in the Scene 6 .... Exteriour Design ";
const Vec2 kWaitingDoor{-3.46f, -2.42f};
constexpr int kDoors = 11;

class Doors : public PlacementStation<scene6, s6_Drag1> {
 protected:
  Doors()
      : PlacementStation({.buildIndex = 9, .part = "door", .parts = kDoors, .waiting = kWaitingDoor,
                          .closingLine = kClosingLine}) {}
};

// ---------------------------------------------------------------- the whole station

class WholeStation : public Doors, public ::testing::WithParamInterface<std::optional<int32_t>> {};

TEST_P(WholeStation, ChildFitsElevenDoorsAndGoesBackToTheLevelSelect) {
  const std::optional<int32_t> before = GetParam();
  if (before) {
    ASSERT_TRUE(profile_.prefs().SetInt("Level6Lock", *before));
  }
  int writes = 0;
  profile_.prefs().SetWriteObserver([&writes](const std::string&, int32_t) { ++writes; });
  Start();
  FitAll();
  ASSERT_TRUE(WaitForClosingLine());
  const double step20 = First(EventKind::Log, kClosingLine)->time;
  TapNextOnceIn();
  ASSERT_TRUE(RunUntil([this] { return loaded_ == 3; }, 1));

  EXPECT_EQ(profile_.prefs().GetInt("Level6Lock"), 1);
  EXPECT_EQ(writes, before ? 0 : 1) << "a key already at 1 is left alone";
  EXPECT_THAT(Texts(EventKind::Log), ElementsAre(kClosingLine));
  EXPECT_EQ(Count(EventKind::Sound, "click play"), kDoors);
  EXPECT_NEAR(First(EventKind::Sound, "goodsound play")->time, step20 + 1, 1e-6) << "next1 1 s after Step20";
  EXPECT_NEAR(First(EventKind::Particles, "Line4 play")->time, step20 + 1, 1e-6);
  EXPECT_EQ(s6_Drag1::count, 1) << "reset as each door's tool starts, raised as it lands";
  EXPECT_THAT(Texts(EventKind::Fault), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Level6Lock, WholeStation, ::testing::Values(std::nullopt, std::optional<int32_t>(1)),
                         [](const auto& info) { return std::string(info.param ? "AlreadyOpen" : "Fresh"); });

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
    EXPECT_EQ(world_.Find(Part(k)), nullptr) << Part(k) << " is gone";
    EXPECT_EQ(AlphaOf(Marker(k)), 1) << Marker(k) << " stays shown in its stead";
  }
}

TEST_F(Doors, TheNextButtonFliesInAndPulses) {
  Start();
  FitAll();
  ASSERT_TRUE(WaitForClosingLine());
  const double next1 = First(EventKind::Log, kClosingLine)->time + 1;
  const Vec3 restScale = Named("next").localScale();
  RunTo(next1 + 0.25);
  EXPECT_GT(Named("next").localScale().x, restScale.x) << "the pulse runs with the flight";
  RunTo(next1 + 1 + kFrame);
  EXPECT_FLOAT_EQ(WorldAt("next").x, 3.9f);
  EXPECT_FLOAT_EQ(WorldAt("next").y, -2.2f);
  EXPECT_THAT(Moving(), ElementsAre("next", "Arrow", "Arrow1"));
}

// ---------------------------------------------------------------- pressing and letting go

TEST_F(Doors, PressShowsThePlaceAndReleaseShortOfItPutsTheDoorBack) {
  Start();
  FitParts(4);
  ASSERT_TRUE(WaitForPart());
  ASSERT_EQ(PartInPlay(), "door5");
  PressPartInPlay();
  EXPECT_EQ(AlphaOf("door5a"), 0.3f);
  EXPECT_EQ(AlphaOf("Arrow1"), 0);
  EXPECT_EQ(AlphaOf("Arrow"), 1);
  EXPECT_FLOAT_EQ(WorldAt("Arrow").x, WorldAt("door5a").x);
  EXPECT_FLOAT_EQ(WorldAt("Arrow").y, WorldAt("door5a").y + 0.5f);
  EXPECT_EQ(Named("door5").sprite()->sortingOrder, 200);

  pointer_.DragTo({-6, 3}, 0.3);
  pointer_.Release();
  EXPECT_FLOAT_EQ(WorldAt("door5").x, kWaitingDoor.x);
  EXPECT_FLOAT_EQ(WorldAt("door5").y, kWaitingDoor.y);
  EXPECT_EQ(Named("door5").sprite()->sortingOrder, 20);
  EXPECT_EQ(AlphaOf("door5a"), 0);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow1"), 1);
  EXPECT_EQ(AlphaOf("door4a"), 1) << "a fitted door stays shown";

  FitPart();
  EXPECT_EQ(AlphaOf("door5a"), 1) << "tried again at once, it fits";
}

// ---------------------------------------------------------------- the landing square

struct Offset {
  const char* name;
  Vec2 by;   // from the marker
};
void PrintTo(const Offset& offset, std::ostream* os) { *os << offset.name; }

class OnTheEdge : public Doors, public ::testing::WithParamInterface<Offset> {};

TEST_P(OnTheEdge, ADoorExactlyPointFourFromItsPlaceIsNotFitted) {
  Start();
  ASSERT_TRUE(WaitForPart());
  PressPartInPlay();
  const Vec2 marker = WorldAt("door1a");
  const Vec2 edge{marker.x + GetParam().by.x, marker.y + GetParam().by.y};
  HoldPressedPartAt(edge);
  ASSERT_EQ(WorldAt("door1").x, edge.x);
  ASSERT_EQ(WorldAt("door1").y, edge.y);
  pointer_.RunFrames(3);
  EXPECT_EQ(AlphaOf("door1"), 1);
  EXPECT_EQ(AlphaOf("door1a"), 0.3f);
  EXPECT_NE(Named("door1").Get<s6_Drag1>(), nullptr);
  EXPECT_NE(Named("door1").collider(), nullptr);
  EXPECT_EQ(Count(EventKind::Sound, "bestsound play"), 0);
}

INSTANTIATE_TEST_SUITE_P(Doors, OnTheEdge,
                         ::testing::Values(Offset{"Right", {0.4f, 0}}, Offset{"Left", {-0.4f, 0}},
                                           Offset{"Above", {0, 0.4f}}, Offset{"Below", {0, -0.4f}},
                                           Offset{"LeftBelowJustInside", {-0.4f, -0.39f}}),
                         [](const auto& info) { return std::string(info.param.name); });

class WithinReach : public Doors, public ::testing::WithParamInterface<Offset> {};

// Fitted on the drag frame that brings it there, with the pointer still down:
// its collider goes at once, the next door is called in on that frame, and the
// greeting follows.
TEST_P(WithinReach, ADoorPointThreeNineFromItsPlaceOnBothAxesIsFittedAtOnce) {
  Start();
  ASSERT_TRUE(WaitForPart());
  PressPartInPlay();
  Object& door = Named("door1");
  const Vec2 marker = WorldAt("door1a");
  const Vec2 near{marker.x + GetParam().by.x, marker.y + GetParam().by.y};
  world_.input().Move(pointer_.pointerId(), pointer_.ScreenAt(near), near);
  bool sawTheFrame = false;
  door.Get<s6_Drag1>()->ActionMoveEvent.Subscribe([&] {
    if (door.Get<s6_Drag1>()) return;   // not landed yet
    sawTheFrame = true;
    EXPECT_EQ(door.collider(), nullptr) << "its collider goes with the tool";
    EXPECT_EQ(door.sprite()->color.a, 0);
    EXPECT_EQ(door.sprite()->sortingOrder, 0);
    EXPECT_TRUE(door.destroyPending());
  });
  pointer_.RunFrames(1);
  EXPECT_TRUE(sawTheFrame);
  const double landed = world_.gameTime();
  EXPECT_EQ(world_.Find("door1"), nullptr) << "deleted at the end of the frame it landed on";
  EXPECT_EQ(AlphaOf("door1a"), 1);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow1"), 0);
  EXPECT_EQ(GreetingAt(landed), "bestsound+Hit1");
  EXPECT_EQ(script().counter, 2);
  EXPECT_TRUE(world_.tweens().IsTweening(Named("door2"))) << "the next door is on its way";
  EXPECT_TRUE(world_.input().anyHeld()) << "the finger is still down";
}

INSTANTIATE_TEST_SUITE_P(Doors, WithinReach,
                         ::testing::Values(Offset{"RightAbove", {0.39f, 0.39f}}, Offset{"LeftBelow", {-0.39f, -0.39f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the loop

TEST_F(Doors, AfterTheEleventhDoorNoMoveAndStep20OneSecondLater) {
  Start();
  FitParts(kDoors - 1);
  ASSERT_TRUE(WaitForPart());
  ASSERT_EQ(PartInPlay(), "door11");
  PressPartInPlay();
  HoldPressedPartAt(WorldAt("door11a"));
  const double landed = world_.gameTime();
  ASSERT_EQ(AlphaOf("door11a"), 1);
  EXPECT_EQ(script().counter, 0);
  EXPECT_THAT(Moving(), ElementsAre("Arrow", "Arrow1")) << "only the hint arrows bob";
  pointer_.Release();

  RunTo(landed + 1 - kFrame);
  EXPECT_FALSE(First(EventKind::Log, kClosingLine));
  ASSERT_TRUE(WaitForClosingLine());
  EXPECT_NEAR(First(EventKind::Log, kClosingLine)->time, landed + 1, 1e-6);
  EXPECT_EQ(Count(EventKind::Log, kClosingLine), 1);
  EXPECT_EQ(script().counter, 0);
}

TEST_F(Doors, AFittedDoorTakesNoPresses) {
  Start();
  FitParts(1);
  ASSERT_TRUE(WaitForPart());
  const int clicks = Count(EventKind::Sound, "click play");
  pointer_.Press(WorldAt("door1a"));
  pointer_.DragTo(kWaitingDoor, 0.3);
  EXPECT_EQ(Count(EventKind::Sound, "click play"), clicks);
  EXPECT_EQ(AlphaOf("door1a"), 1);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow1"), 1) << "the waiting door is still the one to take";
  pointer_.Release();
  EXPECT_EQ(AlphaOf("door1a"), 1);
}

// ---------------------------------------------------------------- the built-in player

TEST(DoorsAutoPlay, TheBuiltInPlayerPlaysLevelFiveFromTheLevelSelect) {
  EXPECT_THAT(AutoPlayLevel("Level5Lock", 120),
              ElementsAre("load 3", "load 1", "load 9", "pref Level6Lock 1", "load 3"));
}

}  // namespace
}  // namespace hangar
