// Every station where a part is dragged onto its place, on the real scene
// content: a part lands only strictly within 0.4 of its place on both axes,
// and then at once, on the drag frame that brings it there, with the finger
// still down; exactly 0.4 away on either axis it does not, and let go it goes
// back to where it waited and can be carried again. Held, it is drawn above
// the rest and the drop hint arrow points at its place. A part on its place
// takes no presses, and a loop of parts ends 1 s after the last.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "kit/tap_button.h"
#include "platform/script.h"
#include "shell/game_manager.h"
#include "stations/engine_tools.h"
#include "stations/exterior.h"
#include "stations/exterior_tools.h"
#include "stations/interior.h"
#include "stations/interior_tools.h"
#include "stations/seats.h"
#include "stations/seats_tools.h"
#include "stations/testing_tools.h"
#include "stations/tyres.h"
#include "stations/tyres_tools.h"
#include "stations/welding.h"
#include "stations/welding_tools.h"
#include "support/station_test.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;

template <class Tool>
bool Carries(const Object& part) {
  return part.Get<Tool>() != nullptr;
}
// The part in play of a station script that counts its parts.
template <class Script>
int CounterOf(World& world) {
  return world.Find(std::string(Script::Info().name))->template Get<Script>()->counter;
}
int BarCount(World& world) { return GameManager::Instance(world).BarCC; }
int SecondEngineFree(World& world) { return Carries<s11_Drag1>(*world.Find("engine2")) ? 1 : 0; }

constexpr int kHeldOrder = 200;

// One station's part, as its first turn offers it.
struct Placement {
  const char* station;
  int buildIndex;
  const char* part;                  // its place is the part's name followed by "a"
  Vec2 waits;                        // where it comes in to be taken
  bool (*hasOwnTool)(const Object& part);
  int (*progress)(World& world);     // rises by one as the part lands
  const char* firstTap = nullptr;    // the button that brings the part in, if any
  const char* hint = nullptr;        // the hint arrow that points at the waiting part, if any
  const char* next = nullptr;        // what starts moving in the landing frame, if anything
  const char* greeting = "+";        // the landing's "sound+burst"
  int parts = 0;                     // a loop of parts named like `part`, 1 to `parts`, that ends in
  const char* closingLine = nullptr; // Step20 1 s after the last has landed
};
void PrintTo(const Placement& p, std::ostream* os) { *os << p.station; }

const Placement kPlacements[] = {
    {.station = "Tyres", .buildIndex = 8, .part = "tyre1", .waits = {-3.078f, -2.68f},
     .hasOwnTool = Carries<s5_Drag1>, .progress = CounterOf<scene5>, .hint = "Arrow1", .next = "tyre2",
     .greeting = "bestsound+Hit1", .parts = 2,
     .closingLine = " Next Button Comes inThe Scene 5 ... Tyre Fixing "},
    {.station = "Doors", .buildIndex = 9, .part = "door1", .waits = {-3.46f, -2.42f},
     .hasOwnTool = Carries<s6_Drag1>, .progress = CounterOf<scene6>, .hint = "Arrow1", .next = "door2",
     .greeting = "bestsound+Hit1", .parts = 11,
     .closingLine = " Next Button Comes in the Scene 6 .... Exteriour Design "},
    {.station = "WeldingPanels", .buildIndex = 7, .part = "body1", .waits = {-2.26f, -2.35f},
     .hasOwnTool = Carries<s4_Drag1>, .progress = CounterOf<scene4>, .hint = "Arrow1", .next = "body2"},
    {.station = "Chairs", .buildIndex = 10, .part = "chair1", .waits = {-0.1034f, -1.9063f},
     .hasOwnTool = Carries<s8_Drag1>, .progress = CounterOf<scene8>, .hint = "Arrow1", .next = "chair2",
     .greeting = "bestsound+Hit1"},
    {.station = "Seats", .buildIndex = 11, .part = "chair1", .waits = {-2.8943f, -1.576f},
     .hasOwnTool = Carries<s9_Drag1>, .progress = CounterOf<scene9>, .hint = "Arrow1", .next = "chair2",
     .greeting = "bestsound+Hit3", .parts = 5,
     .closingLine = " Next Button Comes in the Scene 8 .... Interiour Decoration "},
    {.station = "EngineParts", .buildIndex = 12, .part = "chair2", .waits = {-3.75f, 0.02f},
     .hasOwnTool = Carries<s10_Drag1>, .progress = BarCount, .greeting = "coolsound+Hit2"},
    {.station = "Engines", .buildIndex = 13, .part = "engine1", .waits = {-5.08f, 0.45f},
     .hasOwnTool = Carries<s11_Drag1>, .progress = SecondEngineFree, .firstTap = "LiftBtn",
     .greeting = "bestsound+spiral1"},
};

struct Offset {
  const char* name;
  Vec2 fromPlace;
  bool lands;
};
void PrintTo(const Offset& o, std::ostream* os) { *os << o.name; }

const Offset kOffsets[] = {
    {"RightEdge", {0.4f, 0}, false},
    {"LeftEdge", {-0.4f, 0}, false},
    {"TopEdge", {0, 0.4f}, false},
    {"BottomEdge", {0, -0.4f}, false},
    {"RightEdgeInsideOnY", {0.4f, 0.39f}, false},
    {"LeftEdgeInsideOnY", {-0.4f, -0.39f}, false},
    {"TopEdgeInsideOnX", {0.39f, 0.4f}, false},
    {"InsideUpRight", {0.39f, 0.39f}, true},
    {"InsideDownLeft", {-0.39f, -0.39f}, true},
    {"InsideDownRight", {0.39f, -0.39f}, true},
};

// The station of one placement, with what its tests share.
class PlacementTest : public StationTest {
 protected:
  explicit PlacementTest(const Placement& p) : StationTest(p.buildIndex) {}

  // Runs until the part can be dragged by its own tool and stands still.
  bool WaitForPart(const Placement& p) {
    if (p.firstTap) {
      const std::string button = p.firstTap;
      if (!RunUntil([&] { return AlphaOf(button) == 1 && Named(button).Get<TapButton>()->enabled(); })) return false;
      pointer_.Tap(WorldAt(button));
    }
    return RunUntil([&] { return world_.Find(p.part) && p.hasOwnTool(Named(p.part)) && !Tweening(p.part); });
  }
  // The sounds (clicks left out) and bursts played since the event numbered `from`.
  std::string GreetingsSince(size_t from) const {
    std::string played;
    for (size_t i = from; i < events_.all().size(); ++i) {
      const RecordedEvent& e = events_.all()[i];
      if ((e.kind == EventKind::Sound && e.text != "click play") || e.kind == EventKind::Particles)
        played += e.text + ";";
    }
    return played;
  }
};

class PartReach : public PlacementTest, public ::testing::WithParamInterface<std::tuple<Placement, Offset>> {
 protected:
  PartReach() : PlacementTest(std::get<0>(GetParam())) {}
};

TEST_P(PartReach, LandsOnlyStrictlyWithinReachAndAtOnce) {
  const auto& [p, offset] = GetParam();
  const std::string part = p.part, place = part + "a";
  Start();
  ASSERT_TRUE(WaitForPart(p));
  const Vec2 home = WorldAt(part);
  EXPECT_NEAR(home.x, p.waits.x, 1e-5) << "it came in to where it waits";
  EXPECT_NEAR(home.y, p.waits.y, 1e-5);
  const Vec2 at = WorldAt(place) + offset.fromPlace;
  const int before = p.progress(world_);
  const Vec2 nextWaits = p.next ? WorldAt(p.next) : Vec2{};
  const int rest = Named(part).sprite()->sortingOrder;
  const int clicks = Count(EventKind::Sound, "click play");
  pointer_.Press(home);
  EXPECT_FLOAT_EQ(AlphaOf(place), 0.3f) << "the place shows faintly while the part is held";
  if (p.hint) { EXPECT_EQ(AlphaOf(p.hint), 0); }
  EXPECT_EQ(AlphaOf("Arrow"), 1);
  EXPECT_FLOAT_EQ(DropHintTip().x, WorldAt(place).x) << "the drop hint points at the place";
  EXPECT_FLOAT_EQ(DropHintTip().y, WorldAt(place).y);
  EXPECT_EQ(Named(part).sprite()->sortingOrder, kHeldOrder) << "a held part is drawn above the rest";
  EXPECT_EQ(Count(EventKind::Sound, "click play"), clicks + 1);
  const size_t pressed = events_.all().size();
  pointer_.MoveTo(at);   // grabbed at its own position, it goes exactly where the finger goes

  if (offset.lands) {
    EXPECT_EQ(world_.Find(part), nullptr) << "deleted at the end of the frame it landed on";
    EXPECT_EQ(AlphaOf(place), 1);
    EXPECT_EQ(p.progress(world_), before + 1);
    EXPECT_EQ(GreetingAt(world_.gameTime()), p.greeting);
    EXPECT_EQ(AlphaOf("Arrow"), 0);
    if (p.hint) { EXPECT_EQ(AlphaOf(p.hint), 0); }
    if (p.next) { EXPECT_TRUE(Tweening(p.next)) << "the next part is on its way"; }
    EXPECT_TRUE(world_.input().anyHeld()) << "the finger is still down";
    pointer_.Release();
    EXPECT_EQ(AlphaOf(place), 1) << "the release that follows does nothing";
    if (p.next) { EXPECT_NE(WorldAt(p.next), nextWaits); }
    return;
  }
  ASSERT_EQ(WorldAt(part).x, at.x);
  ASSERT_EQ(WorldAt(part).y, at.y);
  pointer_.RunFrames(3);
  EXPECT_TRUE(Exists(part));
  EXPECT_TRUE(p.hasOwnTool(Named(part)));
  EXPECT_NE(Named(part).collider(), nullptr);
  EXPECT_EQ(AlphaOf(part), 1);
  EXPECT_FLOAT_EQ(AlphaOf(place), 0.3f);
  EXPECT_EQ(p.progress(world_), before);
  EXPECT_EQ(GreetingsSince(pressed), "") << "nothing greets it";

  pointer_.Release();
  EXPECT_FLOAT_EQ(WorldAt(part).x, home.x);
  EXPECT_FLOAT_EQ(WorldAt(part).y, home.y);
  EXPECT_EQ(Named(part).sprite()->sortingOrder, rest);
  EXPECT_EQ(AlphaOf(place), 0);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  if (p.hint) { EXPECT_EQ(AlphaOf(p.hint), 1); }
  ASSERT_TRUE(p.hasOwnTool(Named(part)));
  DragAndDrop(home, WorldAt(place));
  EXPECT_EQ(AlphaOf(place), 1) << "carried again, it lands";
  EXPECT_EQ(p.progress(world_), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Stations, PartReach, ::testing::Combine(::testing::ValuesIn(kPlacements),
                                                                 ::testing::ValuesIn(kOffsets)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).station) + std::get<1>(info.param).name;
                         });

// A part on its place takes no presses: a press there and a drag away neither
// click nor lift it, and the part waiting next is still the one to take.
class PlacedPart : public PlacementTest, public ::testing::WithParamInterface<Placement> {
 protected:
  PlacedPart() : PlacementTest(GetParam()) {}
};

TEST_P(PlacedPart, TakesNoPresses) {
  const Placement& p = GetParam();
  const std::string part = p.part, place = part + "a";
  Start();
  ASSERT_TRUE(WaitForPart(p));
  const Vec2 home = WorldAt(part);
  DragAndDrop(home, WorldAt(place));
  ASSERT_EQ(AlphaOf(place), 1);
  if (p.next) {
    const std::string next = p.next;
    ASSERT_TRUE(RunUntil([&] { return p.hasOwnTool(Named(next)) && !Tweening(next); }));
  }
  const int clicks = Count(EventKind::Sound, "click play");
  pointer_.Press(WorldAt(place));
  pointer_.DragTo(home, 0.3);
  EXPECT_EQ(Count(EventKind::Sound, "click play"), clicks);
  EXPECT_EQ(AlphaOf(place), 1);
  EXPECT_EQ(AlphaOf("Arrow"), 0);
  if (p.hint && p.next) { EXPECT_EQ(AlphaOf(p.hint), 1) << "the waiting part is still the one to take"; }
  pointer_.Release();
  EXPECT_EQ(AlphaOf(place), 1);
}

INSTANTIATE_TEST_SUITE_P(Stations, PlacedPart, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.station); });

// The loop's turn after the last part moves nothing and ends the loop: the
// counter is back at 0, only the hint arrows bob, and Step20's line comes
// 1 s after the last part landed, once.
class LastPart : public PlacementTest, public ::testing::WithParamInterface<Placement> {
 protected:
  LastPart() : PlacementTest(GetParam()) {}
  std::string Part(int k) const {
    const std::string first = GetParam().part;
    return Numbered(first.substr(0, first.find_first_of("0123456789")), k);
  }
};

std::vector<Placement> LoopsEndingInTheClosing() {
  std::vector<Placement> loops;
  for (const Placement& p : kPlacements)
    if (p.closingLine) loops.push_back(p);
  return loops;
}

TEST_P(LastPart, NothingMovesAndTheClosingLineFollowsOneSecondLater) {
  const Placement& p = GetParam();
  Start();
  for (int k = 1; k < p.parts; ++k) {
    SCOPED_TRACE(Part(k));
    ASSERT_TRUE(WaitForTool(p.hint, Part(k)));
    CarryToDropHint(Part(k));
    ASSERT_EQ(AlphaOf(Part(k) + "a"), 1);
  }
  const std::string last = Part(p.parts);
  ASSERT_TRUE(WaitForTool(p.hint, last));
  pointer_.Press(WorldAt(last));
  pointer_.MoveTo(WorldAt(last + "a"));
  const double landed = world_.gameTime();
  ASSERT_EQ(AlphaOf(last + "a"), 1);
  EXPECT_EQ(p.progress(world_), 0);
  EXPECT_THAT(Moving(), ElementsAre("Arrow", p.hint)) << "only the hint arrows bob";
  pointer_.Release();

  RunTo(landed + 1 - kFrame);
  EXPECT_FALSE(First(EventKind::Log, p.closingLine));
  const std::optional<double> closing = WaitForLog(p.closingLine, 2);
  ASSERT_TRUE(closing);
  EXPECT_NEAR(*closing, landed + 1, 1e-6);
  EXPECT_EQ(Count(EventKind::Log, p.closingLine), 1);
  EXPECT_EQ(p.progress(world_), 0);
}

INSTANTIATE_TEST_SUITE_P(Stations, LastPart, ::testing::ValuesIn(LoopsEndingInTheClosing()),
                         [](const auto& info) { return std::string(info.param.station); });

}  // namespace
}  // namespace hangar
