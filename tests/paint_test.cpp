// The paint station (build index 14) on the real scene content, played through
// pointer input as a child would: tap the part the arrow points at, tap a
// colour, spray the part until it is painted, five times; then the next button
// carries the painted airplane into the finale.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kit/tap_button.h"
#include "platform/world.h"
#include "shell/game_manager.h"
#include "stations/paint.h"
#include "stations/paint_tools.h"
#include "support/paint_child.h"
#include "support/station_test.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using expected::kPaint;
using expected::kFinale;
constexpr const char* kClosingLine = " Next Button Comes in the Scene 7 ... Paint ";
const Vec2 kSprayWaits{-2.47f, -2.36f};

// The palette entries 1 to 9 in 8-bit components, as the game's design states
// them; the game's own table is not read, so a wrong entry there fails.
constexpr std::array<std::array<int, 3>, 9> kPalette{{{255, 1, 1},
                                                      {240, 255, 0},
                                                      {131, 20, 91},
                                                      {220, 0, 255},
                                                      {153, 29, 173},
                                                      {125, 95, 245},
                                                      {0, 45, 255},
                                                      {0, 213, 255},
                                                      {0, 255, 55}}};
Color PaletteColour(int entry, float alpha) {
  const auto& [r, g, b] = kPalette[static_cast<size_t>(entry - 1)];
  return {r / 255.0f, g / 255.0f, b / 255.0f, alpha};
}

// The alpha after `frames` painting frames, added up as the game does.
float AlphaAfter(int frames) {
  float alpha = 0;
  for (int i = 0; i < frames; ++i) alpha += s7_Drag1::kPaintStep;
  return alpha;
}

class Paint : public StationTest {
 protected:
  Paint() : StationTest(kPaint) {}
  void SetUp() override {
    StationTest::SetUp();
    Start();
  }

  scene7& Script() { return *Named("scene7").Get<scene7>(); }

  // Part 1 chosen in `colour`, the spray pressed where it waits.
  void PressSprayOverPartOne(int colour = 3) {
    ASSERT_TRUE(child_.WaitForPart(1));
    child_.TapPart(1);
    ASSERT_TRUE(child_.WaitForColours());
    child_.TapColour(colour);
    ASSERT_TRUE(child_.WaitForSpray());
    child_.PressSpray();
  }
  // Where the spray paints part 1: under the drop hint arrow.
  Vec2 PartOnePlace() { return DropHintTip(); }

  PaintChild child_{world_, pointer_};
};

// ---------------------------------------------------------------- the whole station

TEST_F(Paint, ChildPaintsFivePartsAndTheNextButtonLeadsToTheFinale) {
  child_.PaintAll();
  ASSERT_TRUE(RunUntil([this] { return First(EventKind::Log, kClosingLine).has_value(); }, 10));
  EXPECT_EQ(Script().counter, 6);
  for (int part = 1; part <= 5; ++part) {
    SCOPED_TRACE(part);
    const Color painted = Named(Numbered("b", part)).sprite()->color;
    const Color chosen = PaletteColour(PaintChild::kColours[static_cast<size_t>(part - 1)], painted.a);
    EXPECT_EQ(painted, chosen);
    EXPECT_FLOAT_EQ(painted.a, AlphaAfter(501));
    EXPECT_EQ(AlphaOf(Numbered("body", part)), 0) << "the bare part is hidden";
    EXPECT_EQ(Count(EventKind::Log, " Part  " + std::to_string(part) + " dim dim dim "), 501);
  }
  EXPECT_EQ(Count(EventKind::Log, "spray 1   debug"), 5 * 502);
  EXPECT_EQ(Count(EventKind::Sound, "coolsound play"), 5);
  EXPECT_EQ(Count(EventKind::Particles, "spiral6 play"), 5);
  EXPECT_EQ(Count(EventKind::Particles, "spiral2 play"), 5);
  EXPECT_EQ(GameManager::Instance(world_).BodyCounter, 5);
  EXPECT_EQ(GameManager::Instance(world_).ColorCounter, PaintChild::kColours[4]);

  ASSERT_TRUE(child_.WaitForNext());
  EXPECT_EQ(Count(EventKind::Sound, "wellsound play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "spiral3 play"), 1);
  child_.TapNext();
  ASSERT_TRUE(RunUntil([this] { return world_.sceneIndex() == kFinale; }, 1));
  EXPECT_THAT(loads_, ElementsAre(kPaint, kFinale));
  EXPECT_THAT(profile_.prefs().All(), IsEmpty()) << "paint unlocks nothing";
  EXPECT_THAT(events_.Texts(EventKind::Fault), IsEmpty());
}

// The start: the palette is written, all buttons are off (their colliders stay
// on), and the first part is offered at once.
TEST_F(Paint, StartWritesThePaletteAndOffersTheFirstPart) {
  GameManager::Instance(world_).clr = {};
  pointer_.RunFrames(1);
  const auto& clr = GameManager::Instance(world_).clr;
  for (int entry = 1; entry <= 9; ++entry) EXPECT_EQ(clr[static_cast<size_t>(entry)], PaletteColour(entry, 1)) << entry;
  for (int k = 1; k <= 9; ++k) {
    Object& button = Named(Numbered("btn", k));
    EXPECT_FALSE(button.Get<TapButton>()->enabled()) << k;
    EXPECT_TRUE(button.collider()->enabled) << k;
  }
  EXPECT_EQ(Script().counter, 1);
  EXPECT_TRUE(Named("body1").Get<TapButton>()->enabled());
  EXPECT_EQ(AlphaOf("Arrow1"), 1);
  for (int part = 2; part <= 5; ++part) {
    Object& body = Named(Numbered("body", part));
    EXPECT_FALSE(body.Get<TapButton>()->enabled()) << part;
    EXPECT_TRUE(body.collider()->enabled) << part;
    EXPECT_EQ(AlphaOf(Numbered("Arrow", part)), 0) << part;
  }
}

// ---------------------------------------------------------------- what can go wrong

// A part that is not offered, a part already chosen, and a colour while the
// bar's buttons are off: none of these taps reaches the station.
TEST_F(Paint, TapsOnDisabledPartsAndColoursDoNothing) {
  ASSERT_TRUE(child_.WaitForPart(1));
  GameManager::Instance(world_).BodyCounter = 0;
  child_.TapPart(2);
  pointer_.RunSeconds(0.5);
  EXPECT_EQ(GameManager::Instance(world_).BodyCounter, 0);
  EXPECT_EQ(WorldAt("bar").y, -5.42f) << "the bar stays out";
  EXPECT_EQ(AlphaOf("Arrow1"), 1);

  // The bar brought into view by hand while its buttons are off.
  GameManager::Instance(world_).ColorCounter = 0;
  Named("bar").SetWorldPosition({0.77f, -2.57f, 0});
  child_.TapColour(4);
  pointer_.RunSeconds(0.5);
  EXPECT_EQ(GameManager::Instance(world_).ColorCounter, 0);
  EXPECT_EQ(WorldAt("spray").y, -8.42f) << "no spray comes";
  Named("bar").SetWorldPosition({0.77f, -5.42f, 0});
  EXPECT_EQ(Count(EventKind::Sound, "btn4 play"), 0) << "no tap was taken";
  EXPECT_EQ(Count(EventKind::Sound, "body2 play"), 0);

  child_.TapPart(1);
  ASSERT_TRUE(child_.WaitForColours());
  EXPECT_EQ(GameManager::Instance(world_).BodyCounter, 1);
  child_.TapPart(1);
  pointer_.RunSeconds(0.5);
  EXPECT_EQ(Count(EventKind::Sound, "body1 play"), 1) << "the part is chosen once";
  child_.TapColour(6);
  ASSERT_TRUE(child_.WaitForSpray());
  EXPECT_EQ(GameManager::Instance(world_).ColorCounter, 6);
  child_.TapPart(1);
  pointer_.RunSeconds(0.5);
  EXPECT_EQ(Count(EventKind::Sound, "body1 play"), 1);
  EXPECT_EQ(Named("b1").sprite()->color, PaletteColour(6, 0));
}

// A spray exactly on an edge of the part's zone (strict bounds) does not paint.
struct Edge {
  const char* name;
  Vec2 point;
};
void PrintTo(const Edge& edge, std::ostream* os) { *os << edge.name; }
class ZoneEdge : public Paint, public ::testing::WithParamInterface<Edge> {};

TEST_P(ZoneEdge, SprayOnTheEdgeDoesNotPaint) {
  const Vec2 edge = GetParam().point;
  PressSprayOverPartOne();
  Object& spray = Named("spray");
  HoldExactlyAt(*spray.Get<s7_Drag1>(), edge);
  ASSERT_TRUE(StaysOn("spray", edge));
  EXPECT_THAT(Logs(), IsEmpty());
  EXPECT_EQ(AlphaOf("b1"), 0);

  child_.MoveSprayTo(PartOnePlace());
  EXPECT_THAT(Logs(), ElementsAre("spray 1   debug", " Part  1 dim dim dim "));
  EXPECT_EQ(AlphaOf("b1"), s7_Drag1::kPaintStep);
}

INSTANTIATE_TEST_SUITE_P(PartOne, ZoneEdge,
                         ::testing::Values(Edge{"Left", {-2.68f, 0}}, Edge{"Right", {4.12f, 0}},
                                           Edge{"Bottom", {0.5f, -1.32f}}, Edge{"Top", {0.5f, 1.15f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The alpha grows by 0.002 per frame inside the zone; the part is done on the
// first frame that finds it above 1 (the 502nd), without a snap, and the
// alpha reached is never lowered afterwards.
TEST_F(Paint, PartIsDoneOnTheFirstFrameItsAlphaExceedsOne) {
  PressSprayOverPartOne();
  child_.MoveSprayTo(PartOnePlace());
  const Vec2 place = WorldAt("spray");
  int frames = 1;
  float last = AlphaOf("b1");
  while (Named("spray").Get<s7_Drag1>() && frames < 600) {
    pointer_.RunFrames(1);
    ++frames;
    const float alpha = AlphaOf("b1");
    EXPECT_GE(alpha, last);
    last = alpha;
  }
  EXPECT_EQ(frames, 502);
  EXPECT_FLOAT_EQ(last, AlphaAfter(501));
  EXPECT_GT(last, 1.0f);
  EXPECT_LT(last, 1.0021f);
  EXPECT_EQ(AlphaOf("body1"), 0);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow6"), 0);
  EXPECT_EQ(Named("spray").sprite()->sortingOrder, 50) << "its own order is back";
  EXPECT_EQ(Count(EventKind::Sound, "coolsound play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "sprayP stop"), 1);
  EXPECT_EQ(WorldAt("spray").x, place.x) << "not snapped: it leaves from where it is";

  pointer_.Release();
  pointer_.RunFrames(1);
  EXPECT_LT(WorldAt("spray").y, place.y) << "the release does not send it home";
  pointer_.RunSeconds(1);
  EXPECT_EQ(WorldAt("spray").y, -8.42f);
  EXPECT_EQ(WorldAt("spray").x, place.x) << "straight down";

  for (int part = 2; part <= 5; ++part) child_.PaintPart(part, part);
  EXPECT_EQ(AlphaOf("b1"), last);
}

// Letting go keeps the paint reached and sends the spray home; the next press
// goes on from it, so the part still takes 501 painting frames in all.
TEST_F(Paint, PaintIsKeptAcrossAReleaseAndANewPress) {
  PressSprayOverPartOne();
  EXPECT_EQ(Count(EventKind::Particles, "sprayP play"), 1);
  child_.MoveSprayTo(PartOnePlace());
  pointer_.RunFrames(99);
  pointer_.Release();
  EXPECT_EQ(AlphaOf("b1"), AlphaAfter(100));
  EXPECT_EQ(WorldAt("spray"), kSprayWaits);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  EXPECT_EQ(AlphaOf("Arrow6"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "sprayP stop"), 1);
  EXPECT_FALSE(Named("spraysound").audio()->IsPlaying());
  pointer_.RunSeconds(1);
  EXPECT_EQ(AlphaOf("b1"), AlphaAfter(100));

  child_.PressSpray();
  EXPECT_EQ(AlphaOf("Arrow6"), 0);
  child_.MoveSprayTo(PartOnePlace());
  int frames = 1;
  while (Named("spray").Get<s7_Drag1>() && frames < 600) {
    pointer_.RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 502 - 100);
  EXPECT_FLOAT_EQ(AlphaOf("b1"), AlphaAfter(501));
}

// While painting, "spraysound" is played again on the first frame inside the
// zone that finds it stopped; outside the zone it is not restarted.
TEST_F(Paint, SpraySoundIsRestartedWheneverItHasStopped) {
  PressSprayOverPartOne();
  const double clip = Named("spraysound").audio()->clip.length;
  child_.MoveSprayTo({-6, 3});   // outside every zone
  pointer_.RunSeconds(2 * clip);
  EXPECT_EQ(Count(EventKind::Sound, "spraysound play"), 1) << "only the press played it";

  child_.MoveSprayTo(PartOnePlace());
  ASSERT_TRUE(child_.HoldUntilPainted());
  const std::vector<double> plays = TimesOf(EventKind::Sound, "spraysound play");
  ASSERT_GE(plays.size(), 10u);
  for (size_t i = 2; i < plays.size(); ++i) {
    EXPECT_GE(plays[i] - plays[i - 1], clip - 1e-6) << i;
    EXPECT_LT(plays[i] - plays[i - 1], clip + kFrame + 1e-6) << i;
  }
  EXPECT_EQ(Count(EventKind::Sound, "spraysound stop"), 1) << "stopped when the part is done";
}

// After the fifth part CallFunction leaves counter at 6, and Step20 follows
// 1 s later (the spray's 1 s exit, then 1 s).
TEST_F(Paint, AfterTheFifthPartCounterIsSixAndStep20FollowsOneSecondLater) {
  child_.PaintAll();
  const double fifthDone = TimesOf(EventKind::Sound, "coolsound play").back();
  pointer_.RunSeconds(1 + kFrame);
  EXPECT_EQ(Script().counter, 6);
  EXPECT_THAT(Logs(), ::testing::Not(::testing::Contains(kClosingLine)));
  ASSERT_TRUE(RunUntil([this] { return First(EventKind::Log, kClosingLine).has_value(); }, 2));
  EXPECT_NEAR(First(EventKind::Log, kClosingLine)->time, fifthDone + 2, 1e-6);
  EXPECT_EQ(Script().counter, 6);
  pointer_.RunSeconds(3);
  EXPECT_EQ(Count(EventKind::Log, kClosingLine), 1);
}

// play gathers the airplane under "zandor1" without moving anything on the
// screen; 0.5 s later "zandor1" survives the load of the finale.
TEST_F(Paint, PlayMovesNothingOnTheScreen) {
  child_.PaintAll();
  ASSERT_TRUE(child_.WaitForNext());
  struct Seen {
    Vec3 at;
    Color colour;
  };
  const std::vector<std::string> carried = PaintChild::CarriedParts();
  std::vector<Seen> before;
  for (const std::string& name : carried)
    before.push_back({Named(name).WorldPosition(), Named(name).sprite()->color});
  const Vec3 airplaneAt = Named("zandor1").WorldPosition();

  child_.TapNext();
  Object& airplane = Named("zandor1");
  ASSERT_TRUE(RunUntil([&airplane] { return airplane.parent() == nullptr; }, 1));
  const double played = world_.gameTime();
  EXPECT_EQ(airplane.WorldPosition(), airplaneAt);
  for (size_t i = 0; i < carried.size(); ++i) {
    SCOPED_TRACE(carried[i]);
    Object& part = Named(carried[i]);
    EXPECT_EQ(part.parent(), &airplane);
    EXPECT_NEAR(part.WorldPosition().x, before[i].at.x, 1e-5);
    EXPECT_NEAR(part.WorldPosition().y, before[i].at.y, 1e-5);
    EXPECT_EQ(part.sprite()->color, before[i].colour);
  }
  EXPECT_THAT(loads_, ElementsAre(kPaint));
  pointer_.RunSeconds(played + 0.5 - 2 * kFrame - world_.gameTime());
  EXPECT_EQ(world_.sceneIndex(), kPaint);
  EXPECT_TRUE(RunUntil([this] { return world_.sceneIndex() == kFinale; }, 3 * kFrame));
  EXPECT_TRUE(Named("zandor1").survivesLoads());
}

}  // namespace
}  // namespace hangar
