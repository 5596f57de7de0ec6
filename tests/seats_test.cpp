// The seats station (build index 11) on the real scene content, played
// through pointer input as a child would: each seat dragged from the aisle to
// where the drop hint arrow points, then the next button, which opens level 7.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "stations/seats.h"
#include "stations/seats_tools.h"
#include "support/station_test.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;

using expected::kSeats;
using expected::kLevelSelect;
// The same line as the interior decoration's, the first half of the level.
constexpr const char* kClosingLine = " Next Button Comes in the Scene 8 .... Interiour Decoration ";

class Seats : public StationTest {
 protected:
  Seats() : StationTest(kSeats) {}

  scene9& Script() { return *Named("scene9").Get<scene9>(); }
  std::string SeatInPlay() { return Numbered("chair", Script().counter); }
  bool WaitForSeat() { return WaitForTool("Arrow1", [this] { return SeatInPlay(); }); }
  void PlaceSeat() {
    ASSERT_TRUE(WaitForSeat());
    const int k = Script().counter;
    CarryToDropHint(Numbered("chair", k));
    ASSERT_EQ(AlphaOf(Numbered("chair", k) + "a"), 1) << "seat " << k << " landed";
  }
  void PlaceAllSeats() {
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE("seat " + std::to_string(k));
      PlaceSeat();
    }
  }

};

// ---------------------------------------------------------------- the whole station

using WholeStation = UnlockTest<Seats>;

TEST_P(WholeStation, ChildPlacesTheFiveSeatsAndComesBackWithLevelSevenOpen) {
  SetLockBefore("Level7Lock");
  Start();
  PlaceAllSeats();
  const std::optional<double> closing = WaitForLog(kClosingLine);
  ASSERT_TRUE(closing);
  RunTo(*closing + 2.2);  // next1 after 1 s, then a 1 s flight
  EXPECT_FLOAT_EQ(WorldAt("next").x, 3.5f);
  EXPECT_FLOAT_EQ(WorldAt("next").y, -1.48f);
  EXPECT_EQ(Count(EventKind::Particles, "Line4 play"), 1);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_FALSE(Exists(Numbered("chair", k))) << k;
    EXPECT_EQ(AlphaOf(Numbered("chair", k) + "a"), 1) << k;
  }
  pointer_.Tap(WorldAt("next"));
  ASSERT_TRUE(RunUntil([this] { return world_.sceneIndex() == kLevelSelect; }, 1));

  ExpectUnlocked();
  EXPECT_EQ(events_.Texts(EventKind::Log).front(), kClosingLine);
  EXPECT_EQ(Count(EventKind::Log, kClosingLine), 1);
  EXPECT_EQ(loads_.back(), kLevelSelect);
}

INSTANTIATE_TEST_SUITE_P(Level7Lock, WholeStation, LockCases(), LockCaseName);

// ---------------------------------------------------------------- the greetings

// Each seat is greeted by its own sound and burst.
TEST_F(Seats, EachSeatIsGreetedByItsOwnSoundAndBurst) {
  Start();
  PlaceAllSeats();
  std::vector<std::string> greetings;
  for (const std::string& s : events_.Texts(EventKind::Sound))
    if (s != "click play") greetings.push_back(s);
  EXPECT_THAT(greetings, ElementsAre("bestsound play", "coolsound play", "supersound play", "funtasticsound play",
                                     "didsound play"));
  EXPECT_THAT(events_.Texts(EventKind::Particles),
              ElementsAre("Hit3 play", "Hit4 play", "Hit1 play", "spiral6 play", "spiral4 play"));
}

}  // namespace
}  // namespace hangar
