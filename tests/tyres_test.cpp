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
#include "support/placement_station.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kClosingLine = " Next Button Comes inThe Scene 5 ... Tyre Fixing ";
const Vec2 kWaitingTyre{-3.078f, -2.68f};

class Tyres : public PlacementStation<scene5, s5_Drag1> {
 protected:
  Tyres()
      : PlacementStation({.buildIndex = 8, .part = "tyre", .parts = 2, .waiting = kWaitingTyre,
                          .closingLine = kClosingLine}) {}
};

// ---------------------------------------------------------------- the whole station

class WholeStation : public Tyres, public ::testing::WithParamInterface<std::optional<int32_t>> {};

TEST_P(WholeStation, ChildFitsBothTyresAndGoesBackToTheLevelSelect) {
  const std::optional<int32_t> before = GetParam();
  if (before) {
    ASSERT_TRUE(profile_.prefs().SetInt("Level5Lock", *before));
  }
  int writes = 0;
  profile_.prefs().SetWriteObserver([&writes](const std::string&, int32_t) { ++writes; });
  Start();
  FitAll();
  ASSERT_TRUE(WaitForClosingLine());
  const double step20 = First(EventKind::Log, kClosingLine)->time;
  TapNextOnceIn();
  ASSERT_TRUE(RunUntil([this] { return loaded_ == 3; }, 1));

  EXPECT_EQ(profile_.prefs().GetInt("Level5Lock"), 1);
  EXPECT_EQ(writes, before ? 0 : 1) << "a key already at 1 is left alone";
  EXPECT_THAT(Texts(EventKind::Log), ElementsAre(kClosingLine));
  EXPECT_THAT(Texts(EventKind::Sound),
              ElementsAre("click play", "bestsound play", "click play", "coolsound play", "nicesound play",
                          "next play"));
  EXPECT_THAT(Texts(EventKind::Particles), ElementsAre("Hit1 play", "Hit4 play", "Line2 play"));
  EXPECT_NEAR(First(EventKind::Sound, "nicesound play")->time, step20 + 1, 1e-6) << "next1 1 s after Step20";
  EXPECT_EQ(s5_Drag1::count, 1) << "reset as each tyre's tool starts, raised as it lands";
  EXPECT_THAT(Texts(EventKind::Fault), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Level5Lock, WholeStation, ::testing::Values(std::nullopt, std::optional<int32_t>(1)),
                         [](const auto& info) { return std::string(info.param ? "AlreadyOpen" : "Fresh"); });

TEST_F(Tyres, EachFittedTyreStaysShownOnItsPlaceAndTheNextButtonFliesIn) {
  Start();
  FitAll();
  ASSERT_TRUE(WaitForClosingLine());
  RunTo(First(EventKind::Log, kClosingLine)->time + 2.1);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(world_.Find(Part(k)), nullptr) << Part(k) << " is gone";
    EXPECT_EQ(AlphaOf(Marker(k)), 1) << Marker(k);
  }
  EXPECT_FLOAT_EQ(WorldAt("next").x, 3.8f);
  EXPECT_FLOAT_EQ(WorldAt("next").y, -2.45f);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow1"), 0);
}

// ---------------------------------------------------------------- pressing and letting go

TEST_F(Tyres, PressShowsThePlaceAndReleaseShortOfItPutsTheTyreBack) {
  Start();
  ASSERT_TRUE(WaitForPart());
  PressPartInPlay();
  EXPECT_EQ(AlphaOf("tyre1a"), 0.3f);
  EXPECT_EQ(AlphaOf("Arrow1"), 0);
  EXPECT_EQ(AlphaOf("Arrow"), 1);
  EXPECT_FLOAT_EQ(WorldAt("Arrow").x, WorldAt("tyre1a").x);
  EXPECT_FLOAT_EQ(WorldAt("Arrow").y, WorldAt("tyre1a").y + 0.5f);
  EXPECT_EQ(Named("tyre1").sprite()->sortingOrder, 200);
  EXPECT_EQ(Count(EventKind::Sound, "click play"), 1);

  pointer_.DragTo({-1, 0}, 0.3);
  pointer_.Release();
  EXPECT_FLOAT_EQ(WorldAt("tyre1").x, kWaitingTyre.x);
  EXPECT_FLOAT_EQ(WorldAt("tyre1").y, kWaitingTyre.y);
  EXPECT_EQ(Named("tyre1").sprite()->sortingOrder, 20);
  EXPECT_EQ(AlphaOf("tyre1a"), 0);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow1"), 1);

  FitPart();
  EXPECT_EQ(AlphaOf("tyre1a"), 1) << "tried again at once, it fits";
}

// ---------------------------------------------------------------- the landing square

struct Offset {
  const char* name;
  Vec2 by;   // from the marker
};
void PrintTo(const Offset& offset, std::ostream* os) { *os << offset.name; }

class OnTheEdge : public Tyres, public ::testing::WithParamInterface<Offset> {};

TEST_P(OnTheEdge, ATyreExactlyPointFourFromItsPlaceIsNotFitted) {
  Start();
  ASSERT_TRUE(WaitForPart());
  PressPartInPlay();
  const Vec2 marker = WorldAt("tyre1a");
  const Vec2 edge{marker.x + GetParam().by.x, marker.y + GetParam().by.y};
  HoldPressedPartAt(edge);
  ASSERT_EQ(WorldAt("tyre1").x, edge.x);
  ASSERT_EQ(WorldAt("tyre1").y, edge.y);
  pointer_.RunFrames(3);
  EXPECT_EQ(AlphaOf("tyre1"), 1);
  EXPECT_EQ(AlphaOf("tyre1a"), 0.3f);
  EXPECT_NE(Named("tyre1").Get<s5_Drag1>(), nullptr);
  EXPECT_EQ(Count(EventKind::Sound, "bestsound play"), 0);
}

INSTANTIATE_TEST_SUITE_P(Tyres, OnTheEdge,
                         ::testing::Values(Offset{"Right", {0.4f, 0}}, Offset{"Left", {-0.4f, 0}},
                                           Offset{"Above", {0, 0.4f}}, Offset{"Below", {0, -0.4f}},
                                           Offset{"RightAboveJustInside", {0.4f, 0.39f}}),
                         [](const auto& info) { return std::string(info.param.name); });

class WithinReach : public Tyres, public ::testing::WithParamInterface<Offset> {};

// Fitted on the drag frame that brings it there, with the pointer still down:
// the next tyre is called in on that frame, and the greeting follows.
TEST_P(WithinReach, ATyrePointThreeNineFromItsPlaceOnBothAxesIsFittedAtOnce) {
  Start();
  ASSERT_TRUE(WaitForPart());
  PressPartInPlay();
  const Vec2 marker = WorldAt("tyre1a");
  HoldPressedPartAt({marker.x + GetParam().by.x, marker.y + GetParam().by.y});
  const double landed = world_.gameTime();
  Object* tyre = world_.Find("tyre1");
  EXPECT_EQ(tyre, nullptr) << "deleted at the end of the frame it landed on";
  EXPECT_EQ(AlphaOf("tyre1a"), 1);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow1"), 0);
  EXPECT_EQ(GreetingAt(landed), "bestsound+Hit1");
  EXPECT_EQ(script().counter, 2);
  EXPECT_TRUE(world_.tweens().IsTweening(Named("tyre2"))) << "the next tyre is on its way";
  EXPECT_TRUE(world_.input().anyHeld()) << "the finger is still down";
}

INSTANTIATE_TEST_SUITE_P(Tyres, WithinReach,
                         ::testing::Values(Offset{"RightAbove", {0.39f, 0.39f}}, Offset{"LeftBelow", {-0.39f, -0.39f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the loop and the greetings

TEST_F(Tyres, AfterTheSecondTyreNoMoveAndStep20OneSecondLater) {
  Start();
  FitParts(1);
  ASSERT_TRUE(WaitForPart());
  PressPartInPlay();
  HoldPressedPartAt(WorldAt("tyre2a"));
  const double landed = world_.gameTime();
  ASSERT_EQ(AlphaOf("tyre2a"), 1);
  EXPECT_EQ(script().counter, 0);
  EXPECT_EQ(GreetingAt(landed), "coolsound+Hit4");
  EXPECT_THAT(Moving(), ElementsAre("Arrow", "Arrow1")) << "only the hint arrows bob";
  pointer_.Release();

  RunTo(landed + 1 - kFrame);
  EXPECT_FALSE(First(EventKind::Log, kClosingLine));
  ASSERT_TRUE(WaitForClosingLine());
  EXPECT_NEAR(First(EventKind::Log, kClosingLine)->time, landed + 1, 1e-6);
  EXPECT_EQ(Count(EventKind::Log, kClosingLine), 1);
  EXPECT_EQ(script().counter, 0);
}

// The greeting follows the tyre's name, whichever turn it comes in: here
// "tyre2" is given a tool of its own and fitted before "tyre1".
TEST_F(Tyres, EachTyreIsGreetedByItsNameWhateverItsTurn) {
  Start();
  ASSERT_TRUE(WaitForPart());
  Object& early = Named("tyre2");
  early.SetWorldPosition({-6, -2.68f, 0});
  early.Add<s5_Drag1>();
  pointer_.RunFrames(1);
  pointer_.Press(WorldAt("tyre2"));
  HoldPressedPartAt(WorldAt("tyre2a"));
  EXPECT_EQ(GreetingAt(world_.gameTime()), "coolsound+Hit4");
  pointer_.Release();

  pointer_.Press(WorldAt("tyre1"));
  HoldPressedPartAt(WorldAt("tyre1a"));
  EXPECT_EQ(GreetingAt(world_.gameTime()), "bestsound+Hit1");
  pointer_.Release();
  EXPECT_THAT(Texts(EventKind::Particles), ElementsAre("Hit4 play", "Hit1 play"));
}

TEST_F(Tyres, AFittedTyreTakesNoPresses) {
  Start();
  FitParts(1);
  ASSERT_TRUE(WaitForPart());
  const int clicks = Count(EventKind::Sound, "click play");
  pointer_.Press(WorldAt("tyre1a"));
  pointer_.DragTo(kWaitingTyre, 0.3);
  EXPECT_EQ(Count(EventKind::Sound, "click play"), clicks);
  EXPECT_EQ(AlphaOf("tyre1a"), 1);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow1"), 1) << "the waiting tyre is still the one to take";
  pointer_.Release();
  EXPECT_EQ(AlphaOf("tyre1a"), 1);
}

// ---------------------------------------------------------------- the built-in player

TEST(TyresAutoPlay, TheBuiltInPlayerPlaysLevelFourFromTheLevelSelect) {
  EXPECT_THAT(AutoPlayLevel("Level4Lock", 60),
              ElementsAre("load 3", "load 1", "load 8", "pref Level5Lock 1", "load 3"));
}

}  // namespace
}  // namespace hangar
