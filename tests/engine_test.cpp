// The engine-assembling station (build index 12) on the real scene content,
// played through pointer input as a child would: drag each part of the bar in
// front of the engine onto its place, drag the drill onto the screw, tap the
// next button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "shell/game_manager.h"
#include "stations/engine_tools.h"
#include "support/station_test.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using expected::kEngine;
using expected::kTesting;
constexpr const char* kClosingLine = " Next Button Comes in the Scene 10 ...  Engine Assebling ";
constexpr const char* kDrillLine = " drill 1  debug ";
const Vec2 kDrillWaits{-2.36f, -1.97f};
const Vec2 kDrillOnScrew{-1.4415f, -1.7855f};
constexpr float kBarAtWorkX = -3.75f, kBarGoneX = -13.75f;

std::string Part(int k) { return Numbered("chair", k); }
std::string Marker(int k) { return Part(k) + "a"; }

class Engine : public StationTest {
 protected:
  Engine() : StationTest(kEngine) {}

  int32_t BarCC() { return GameManager::Instance(world_).BarCC; }
  bool CanDrag(int k) { return world_.Find(Part(k)) && Named(Part(k)).Get<s10_Drag1>() != nullptr; }
  bool Placed(int k) { return world_.Find(Part(k)) == nullptr && AlphaOf(Marker(k)) == 1; }

  // The bar with part k has come in and the part can be dragged.
  bool WaitForPart(int k) {
    return RunUntil([this, k] { return CanDrag(k); });
  }
  // Presses part k where it waits, drags it onto its place on the engine and
  // lets go.
  void PlacePart(int k) {
    ASSERT_TRUE(WaitForPart(k)) << Part(k);
    DragAndDrop(WorldAt(Part(k)), WorldAt(Marker(k)));
    ASSERT_TRUE(Placed(k)) << Part(k);
  }
  void PlaceParts(std::initializer_list<int> parts) {
    for (int k : parts) PlacePart(k);
  }

  // The drill has come in and "Arrow2" points at it.
  bool WaitForDrill() {
    return RunUntil([this] { return AlphaOf("Arrow2") == 1 && Named("drill").Get<s10_Drag2>() != nullptr; });
  }
  // A point on the drill's body to press it by.
  Vec2 DrillGrip() {
    const Vec2 at = WorldAt("drill");
    return {at.x - 0.85f, at.y - 0.45f};
  }
  // Drags the drill by its body so that it arrives over the screw.
  void DrillOntoScrew() {
    ASSERT_TRUE(WaitForDrill());
    const Vec2 grip = DrillGrip(), drill = WorldAt("drill"), screw = WorldAt("screw1");
    DragAndDrop(grip, {grip.x + screw.x - drill.x, grip.y + screw.y - drill.y});
  }
};

// ---------------------------------------------------------------- the whole station

// A scene entered with BarCC left at another value starts counting from 0:
// each bar still leaves after its own last part.
class WholeStation : public Engine, public ::testing::WithParamInterface<int32_t> {};

TEST_P(WholeStation, ChildPlaysToTheTestingStationWithoutTouchingALock) {
  GameManager::Instance(world_).BarCC = GetParam();
  ASSERT_TRUE(profile_.prefs().SetInt("Level8Lock", 0));
  int writes = 0;
  profile_.prefs().SetWriteObserver([&writes](const std::string&, int32_t) { ++writes; });
  Start();
  pointer_.RunFrames(1);
  EXPECT_EQ(BarCC(), 0) << "the start resets the count";

  const std::array<std::vector<int>, 3> bars = {{{1, 2, 3}, {4, 5, 6}, {7}}};
  for (size_t b = 0; b < bars.size(); ++b) {
    if (b == 2) DrillOntoScrew();
    const std::string bar = Numbered("bar", static_cast<int>(b) + 1);
    for (int k : bars[b]) {
      SCOPED_TRACE(Part(k));
      ASSERT_TRUE(WaitForPart(k));
      EXPECT_FLOAT_EQ(WorldAt(bar).x, kBarAtWorkX);
      PlacePart(k);
    }
    EXPECT_TRUE(world_.tweens().IsTweening(Named(bar))) << bar << " leaves after its last part";
    ASSERT_TRUE(RunUntil([&] { return WorldAt(bar).x == kBarGoneX; }, 2));
  }
  ASSERT_TRUE(RunUntil([this] { return First(EventKind::Log, kClosingLine).has_value(); }));
  RunTo(TimeOf(EventKind::Log, kClosingLine) + 2.2);
  pointer_.Tap(WorldAt("next"));
  ASSERT_TRUE(RunUntil([this] { return loaded_ == kTesting; }, 1));

  EXPECT_EQ(BarCC(), 0);
  EXPECT_THAT(loads_, ElementsAre(kEngine, kTesting)) << "straight on, without the level select";
  EXPECT_EQ(writes, 0) << "no level lock is read or written";
  EXPECT_EQ(profile_.prefs().GetInt("Level8Lock"), 0);
  EXPECT_THAT(Logs(), ElementsAre(kDrillLine, kClosingLine));
  EXPECT_THAT(Texts(EventKind::Fault), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(BarCC, WholeStation, ::testing::Values(0, 2, 6),
                         [](const auto& info) { return "EnteredWith" + std::to_string(info.param); });

// ---------------------------------------------------------------- the parts

// The parts of a bar land in any order; the bar leaves in the frame the third
// of them lands, whichever it is, and not before.
TEST_F(Engine, PartsOfABarLandInAnyOrderAndTheBarLeavesAfterTheThird) {
  const std::vector<std::vector<int>> orders = {{1, 2, 3}, {3, 1, 2}, {2, 3, 1}};
  for (const auto& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    events_.Clear();
    Start();
    for (size_t n = 0; n < order.size(); ++n) {
      PlacePart(order[n]);
      EXPECT_EQ(BarCC(), static_cast<int32_t>(n) + 1);
      EXPECT_EQ(world_.tweens().IsTweening(Named("bar1")), n + 1 == order.size());
    }
  }
}

// Each part greets its landing with its own sound and burst.
TEST_F(Engine, EachPartLandsWithItsOwnSoundAndBurst) {
  Start();
  PlaceParts({1, 2, 3, 4, 5, 6});
  DrillOntoScrew();
  PlacePart(7);
  EXPECT_THAT(Texts(EventKind::Sound),
              ::testing::IsSupersetOf({"bestsound play", "coolsound play", "awesomesound play", "goodworksound play",
                                       "niceworksound play", "didsound play"}));
  EXPECT_EQ(Count(EventKind::Sound, "bestsound play"), 2) << "the first and the seventh";
  EXPECT_EQ(Count(EventKind::Particles, "Hit2 play"), 2) << "the second and the fifth";
  for (const char* burst : {"Hit1 play", "spiral6 play", "spiral5 play", "Hit5 play", "spiral2 play"})
    EXPECT_EQ(Count(EventKind::Particles, burst), 1) << burst;
}

// The seventh part sets the count back to 0 before the third bar leaves; the
// closing leaves it there.
TEST_F(Engine, TheSeventhPartResetsTheCountAsTheLastBarLeaves) {
  Start();
  PlaceParts({1, 2, 3, 4, 5, 6});
  DrillOntoScrew();
  ASSERT_TRUE(WaitForPart(7));
  EXPECT_EQ(BarCC(), 6);
  EXPECT_FALSE(world_.tweens().IsTweening(Named("bar3")));
  pointer_.Press(WorldAt(Part(7)));
  pointer_.DragTo(WorldAt(Marker(7)), 0.3);
  EXPECT_TRUE(Placed(7)) << "placed while the finger is still down";
  EXPECT_EQ(BarCC(), 0);
  EXPECT_TRUE(world_.tweens().IsTweening(Named("bar3")));
  pointer_.Release();
  ASSERT_TRUE(RunUntil([this] { return First(EventKind::Log, kClosingLine).has_value(); }));
  EXPECT_EQ(BarCC(), 0);
}

// ---------------------------------------------------------------- the drill

// The drill exactly on an edge of its zone does nothing; let go, it goes home
// and "Arrow2" points at it again.
struct DrillEdge {
  const char* name;
  Vec2 at;
};
void PrintTo(const DrillEdge& edge, std::ostream* os) { *os << edge.name; }
class DrillZoneEdge : public Engine, public ::testing::WithParamInterface<DrillEdge> {};

TEST_P(DrillZoneEdge, TheDrillOnAnEdgeDoesNotFire) {
  const Vec2 edge = GetParam().at;
  Start();
  PlaceParts({1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(WaitForDrill());
  pointer_.Press(DrillGrip());
  EXPECT_EQ(AlphaOf("Arrow2"), 0);
  EXPECT_EQ(AlphaOf("Arrow"), 1);
  HoldExactlyAt(*Named("drill").Get<s10_Drag2>(), edge);
  ASSERT_TRUE(StaysOn("drill", edge));
  EXPECT_THAT(Logs(), IsEmpty());
  EXPECT_EQ(Count(EventKind::Sound, "machinesound play"), 0);

  pointer_.Release();
  ExpectOfferedAgain("drill", kDrillWaits, "Arrow2");
  DrillOntoScrew();
  EXPECT_THAT(Logs(), ElementsAre(kDrillLine));
}

INSTANTIATE_TEST_SUITE_P(Engine, DrillZoneEdge,
                         ::testing::Values(DrillEdge{"Left", {-1.9f, -1.7f}}, DrillEdge{"Right", {-0.437f, -1.7f}},
                                           DrillEdge{"Bottom", {-1.2f, -2.4f}}, DrillEdge{"Top", {-1.2f, -1.042f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the screw the drill snaps in place and shakes with the machine sound;
// 2.5 s later the screw shows driven in, and the drill backs off and leaves
// before the third bar comes in.
TEST_F(Engine, TheDrillDrivesTheScrewInAndLeaves) {
  Start();
  PlaceParts({1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(WaitForDrill());
  EXPECT_FLOAT_EQ(WorldAt("screw1").y, -1.8534f) << "the screw has dropped into place";
  DrillOntoScrew();
  const double drop = TimeOf(EventKind::Log, kDrillLine);
  EXPECT_FLOAT_EQ(WorldAt("drill").x, kDrillOnScrew.x);
  EXPECT_FLOAT_EQ(WorldAt("drill").y, kDrillOnScrew.y);
  EXPECT_EQ(Named("drill").Get<s10_Drag2>(), nullptr);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow2"), 0);
  EXPECT_NEAR(TimeOf(EventKind::Sound, "machinesound play"), drop, 1e-6);

  RunTo(drop + 1);
  EXPECT_NE(WorldAt("drill").x, kDrillOnScrew.x) << "shaking";
  RunTo(drop + 2.5 + kFrame);
  EXPECT_NEAR(TimeOf(EventKind::Sound, "machinesound stop"), drop + 2.5, 1e-6);
  EXPECT_EQ(AlphaOf("screw1"), 0);
  EXPECT_EQ(AlphaOf("ss1"), 1);
  RunTo(drop + 2.65 + kFrame);
  EXPECT_NEAR(TimeOf(EventKind::Sound, "tasksound1 play"), drop + 2.65, 1e-6);
  EXPECT_NEAR(TimeOf(EventKind::Particles, "spiral1 play"), drop + 2.65, 1e-6);
  RunTo(drop + 3.65);
  EXPECT_NEAR(WorldAt("drill").x, kDrillWaits.x, 1e-4) << "the shake has ended where the move put it";
  EXPECT_NEAR(WorldAt("drill").y, kDrillWaits.y, 1e-4);
  RunTo(drop + 5.15 + kFrame);
  EXPECT_NEAR(WorldAt("drill").y, -8.66f, 1e-4);
  EXPECT_TRUE(world_.tweens().IsTweening(Named("bar3"))) << "the third bar is coming in";
}

}  // namespace
}  // namespace hangar
