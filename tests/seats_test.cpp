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
#include "support/game_harness.h"
#include "support/scene_play.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;

constexpr double kFrame = GameHarness::kFrame;
constexpr int kSeats = 11, kLevelSelect = 3;
const Vec2 kWaitingSeat{-2.8943f, -1.576f};
// The same line as the interior decoration's, the first half of the level.
constexpr const char* kClosingLine = " Next Button Comes in the Scene 8 .... Interiour Decoration ";

class Seats : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game_.ok()); }
  void Start() { game_.LoadScene(kSeats); }

  scene9& Script() { return *play_.Named("scene9").Get<scene9>(); }
  PointerDriver& finger() { return game_.finger(); }
  size_t Count(EventKind kind, const std::string& text) const { return game_.events().Count(kind, text); }

  bool WaitForSeat() {
    return game_.RunUntil(
        [this] {
          const int k = Script().counter;
          return k >= 1 && play_.AlphaOf("Arrow1") == 1 &&
                 play_.Named(Numbered("chair", k)).Get<s9_Drag1>() != nullptr;
        },
        30);
  }
  void PlaceSeat() {
    ASSERT_TRUE(WaitForSeat());
    const int k = Script().counter;
    play_.CarryToDropHint(Numbered("chair", k));
    ASSERT_EQ(play_.AlphaOf(Numbered("chair", k) + "a"), 1) << "seat " << k << " landed";
  }
  void PlaceAllSeats() {
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE("seat " + std::to_string(k));
      PlaceSeat();
    }
  }

  GameHarness game_{{.prefs = {{"Level6Lock", 1}}}};
  ScenePlay play_{game_};
};

// ---------------------------------------------------------------- the whole station

class WholeStation : public Seats, public ::testing::WithParamInterface<std::optional<int32_t>> {};

TEST_P(WholeStation, ChildPlacesTheFiveSeatsAndComesBackWithLevelSevenOpen) {
  const std::optional<int32_t> before = GetParam();
  if (before) {
    ASSERT_TRUE(game_.prefs().SetInt("Level7Lock", *before));
  }
  int writes = 0;
  game_.prefs().SetWriteObserver([&writes](const std::string&, int32_t) { ++writes; });
  Start();
  PlaceAllSeats();
  const std::optional<double> closing = play_.WaitForLog(kClosingLine);
  ASSERT_TRUE(closing);
  play_.RunTo(*closing + 2.2);  // next1 after 1 s, then a 1 s flight
  EXPECT_FLOAT_EQ(play_.WorldAt("next").x, 3.5f);
  EXPECT_FLOAT_EQ(play_.WorldAt("next").y, -1.48f);
  EXPECT_EQ(Count(EventKind::Particles, "Line4 play"), 1);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_FALSE(play_.Exists(Numbered("chair", k))) << k;
    EXPECT_EQ(play_.AlphaOf(Numbered("chair", k) + "a"), 1) << k;
  }
  game_.Tap("next");
  ASSERT_TRUE(game_.RunUntil([this] { return game_.world().sceneIndex() == kLevelSelect; }, 1));

  EXPECT_EQ(game_.Pref("Level7Lock"), 1);
  EXPECT_EQ(writes, before ? 0 : 1) << "a key already at 1 is left alone";
  EXPECT_EQ(game_.events().Texts(EventKind::Log).front(), kClosingLine);
  EXPECT_EQ(Count(EventKind::Log, kClosingLine), 1);
  EXPECT_EQ(game_.loads().back(), std::to_string(kLevelSelect));
}

INSTANTIATE_TEST_SUITE_P(Level7Lock, WholeStation, ::testing::Values(std::nullopt, std::optional<int32_t>(1)),
                         [](const auto& info) { return std::string(info.param ? "AlreadyOpen" : "Fresh"); });

// ---------------------------------------------------------------- what can go wrong

// A seat lands only strictly within 0.4 of its place on both axes, at once,
// with the finger still down; short of it the seat goes back when let go.
struct Reach {
  const char* name;
  Vec2 offset;   // from the seat's place
  bool lands;
};
void PrintTo(const Reach& reach, std::ostream* os) { *os << reach.name; }
class SeatReach : public Seats, public ::testing::WithParamInterface<Reach> {};

TEST_P(SeatReach, LandsOnlyWithinReachAndAtOnce) {
  const Reach reach = GetParam();
  Start();
  ASSERT_TRUE(WaitForSeat());
  finger().Press(play_.WorldAt("chair1"));
  EXPECT_FLOAT_EQ(play_.AlphaOf("chair1a"), 0.3f);
  const Vec2 target = play_.WorldAt("chair1a") + reach.offset;
  play_.HoldExactlyAt(*play_.Named("chair1").Get<s9_Drag1>(), target);

  if (reach.lands) {
    EXPECT_EQ(play_.AlphaOf("chair1a"), 1);
    EXPECT_FALSE(play_.Exists("chair1"));
    EXPECT_EQ(Script().counter, 2);
    EXPECT_TRUE(game_.world().tweens().IsTweening(play_.Named("chair2")))
        << "the next seat starts in the landing frame";
    EXPECT_EQ(Count(EventKind::Sound, "bestsound play"), 1);
    EXPECT_EQ(Count(EventKind::Particles, "Hit3 play"), 1);
    return;
  }
  ASSERT_EQ(play_.WorldAt("chair1").x, target.x);
  ASSERT_EQ(play_.WorldAt("chair1").y, target.y);
  finger().RunFrames(3);
  EXPECT_TRUE(play_.Exists("chair1"));
  EXPECT_EQ(Script().counter, 1);
  finger().Release();
  EXPECT_FLOAT_EQ(play_.WorldAt("chair1").x, kWaitingSeat.x);
  EXPECT_FLOAT_EQ(play_.WorldAt("chair1").y, kWaitingSeat.y);
  EXPECT_EQ(play_.AlphaOf("chair1a"), 0);
  EXPECT_EQ(play_.AlphaOf("Arrow1"), 1);
  PlaceSeat();
}

INSTANTIATE_TEST_SUITE_P(Seats, SeatReach,
                         ::testing::Values(Reach{"RightEdge", {0.4f, 0}, false}, Reach{"LeftEdge", {-0.4f, 0}, false},
                                           Reach{"TopEdge", {0, 0.4f}, false}, Reach{"BottomEdge", {0, -0.4f}, false},
                                           Reach{"InsideUpRight", {0.39f, 0.39f}, true},
                                           Reach{"InsideDownLeft", {-0.39f, -0.39f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each seat is greeted by its own sound and burst; the sixth ChairsIn moves
// nothing, and Step20 follows 1 s after the fifth seat landed.
TEST_F(Seats, AfterTheFifthSeatNothingMovesAndTheClosingFollowsOneSecondLater) {
  Start();
  PlaceAllSeats();
  std::vector<std::string> greetings;
  for (const std::string& s : game_.events().Texts(EventKind::Sound))
    if (s != "click play") greetings.push_back(s);
  EXPECT_THAT(greetings, ElementsAre("bestsound play", "coolsound play", "supersound play", "funtasticsound play",
                                     "didsound play"));
  EXPECT_THAT(game_.events().Texts(EventKind::Particles),
              ElementsAre("Hit3 play", "Hit4 play", "Hit1 play", "spiral6 play", "spiral4 play"));
  const double landed = game_.events().Of(EventKind::Sound).back().time;
  EXPECT_EQ(Script().counter, 0);
  const std::optional<double> closing = play_.WaitForLog(kClosingLine, 3);
  ASSERT_TRUE(closing);
  EXPECT_NEAR(*closing, landed + 1, kFrame);
}

}  // namespace
}  // namespace hangar
