// The drag-tool frame driven through frames and pointer input, with test
// tools declared the way the stations declare theirs: a work tool on a
// numbered name with counter zones, a hammer that keeps its tweens paused, a
// drill pointing up, and a placement tool for numbered panels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/placement_tool.h"
#include "kit/work_tool.h"
#include "platform/world.h"
#include "support/pointer_driver.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Shared state behind the counter-driven traits below. It is a global because the traits take a
// plain function pointer, which cannot capture a fixture member. Tests change it at will, so the
// fixture constructor puts it back to 1.
int32_t gCounter = 1;
int32_t Counter(World&) { return gCounter; }

// The station script the tools report to; it records the steps it is called with.
class TestStation : public Script {
  HANGAR_CLASS(TestStation)
 public:
  // Keeps order and repeats, so a test can tell a step that ran once from one that ran twice.
  std::vector<std::string> steps;
  void Done() { steps.push_back("Done"); }
  void Second() { steps.push_back("Second"); }
  void Placed() { steps.push_back("Placed"); }
};
// The traits name their step as a string, such as "Done", and the names listed here are the ones
// the tools in these tests call.
HANGAR_CLASS_INFO(TestStation,
                  .steps = {HANGAR_STEP(TestStation, Done), HANGAR_STEP(TestStation, Second),
                            HANGAR_STEP(TestStation, Placed)},
                  .fields = {}, .uses = {});

// All bounds and points are binary fractions: with the fixture's camera the
// pointer's world point is exact, so a tool can be put exactly on an edge.
constexpr Rect kBench{-4, -2, 2.5f, 3};

// Both zones cover the same rectangle, so only the counter decides which one is live: 1 picks
// "Done", 2 picks "Second", and any other value leaves no live zone. The drop arrow also follows
// the counter, not the tool's own number: chisel2 with the counter at 1 points at mark1. It stands
// half a unit above its target.
const WorkToolTraits kChisel{
    .script = "station",
    .acts_on = NameRange{"chisel", 1, 2},
    .held_order = 100,
    .tool_arrow = "Arrow1",
    .drop_arrow = ArrowOverCounted{"mark", &Counter, 1, 2},
    .zones = {{.rect = kBench,
               .when = CounterIs{&Counter, 1},
               .snap = {1.5f, -0.5f},
               .log = NumberedLog{"Chisel  ", " debug"},
               .step = "Done"},
              {.rect = kBench,
               .when = CounterIs{&Counter, 2},
               .snap = {-1, 2},
               .scale = Vec3{-1, 1, 1},
               .log = std::string(" second  debug "),
               .step = "Second"}}};

class TestChisel final : public WorkTool {
  HANGAR_CLASS(TestChisel)
 public:
  TestChisel() : WorkTool(kChisel) {}
};
// The macro gets the same traits as the constructor. From them come the names the class reports
// through Info().AllUses(), which the last test checks.
HANGAR_DRAG_TOOL_INFO(TestChisel, kChisel);

// The zone has no counter condition. The setting that matters for the tests is resume_on_release:
// a tween paused by the press stays paused after the tool is let go.
const WorkToolTraits kHammer{.script = "station",
                           .acts_on = NameIs{"hammer"},
                           .tool_arrow = "Arrow1",
                           .drop_arrow = ArrowOver{"anvil"},
                           .resume_on_release = false,
                           .zones = {{.rect = kBench, .snap = {0, 0}, .log = std::string(" Hammer "), .step = "Done"}}};

class TestHammer final : public WorkTool {
  HANGAR_CLASS(TestHammer)
 public:
  TestHammer() : WorkTool(kHammer) {}
};
HANGAR_DRAG_TOOL_INFO(TestHammer, kHammer);

// Like the hammer, but its tweens go on after a release.
const WorkToolTraits kMallet{.script = "station",
                           .acts_on = NameIs{"hammer"},
                           .tool_arrow = "Arrow1",
                           .drop_arrow = ArrowAt{-1, 1.5f},
                           .zones = {}};

class TestMallet final : public WorkTool {
  HANGAR_CLASS(TestMallet)
 public:
  TestMallet() : WorkTool(kMallet) {}
};
HANGAR_DRAG_TOOL_INFO(TestMallet, kMallet);

// The offset of -0.65 puts the arrow below its screw instead of above it: a screw at y 2 gives an
// arrow at y 1.35. Up is left out of the cleared set, so an up effect already on an arrow survives
// the down and right operations. With no zones, this tool can be held and released but has no step
// to fire.
const WorkToolTraits kDrill{.script = "station",
                          .acts_on = NameIs{"drill"},
                          .tool_arrow = "Arrow2",
                          .drop_arrow = ArrowOverCounted{"screw", &Counter, 1, 2, -0.65f},
                          .press_arrow = HintArrow::Up,
                          .arrows_cleared = {HintArrow::Down, HintArrow::Left, HintArrow::Right},
                          .zones = {}};

class TestDrill final : public WorkTool {
  HANGAR_CLASS(TestDrill)
 public:
  TestDrill() : WorkTool(kDrill) {}
};
HANGAR_DRAG_TOOL_INFO(TestDrill, kDrill);

// Gives a point only while the counter is 1. With any other value it returns no point, and the
// tool must then leave the drop arrow hidden without reporting a fault.
std::optional<Vec2> SeamPoint(World&) {
  if (gCounter == 1) return Vec2{2, 1};
  return std::nullopt;
}

const WorkToolTraits kWelder{.script = "station",
                           .acts_on = NameIs{"welder"},
                           .held_order = 300,
                           .tool_arrow = "Arrow1",
                           .drop_arrow = ArrowFrom{&SeamPoint},
                           .zones = {}};

class TestWelder final : public WorkTool {
  HANGAR_CLASS(TestWelder)
 public:
  TestWelder() : WorkTool(kWelder) {}
};
HANGAR_DRAG_TOOL_INFO(TestWelder, kWelder);

// The greetings are listed with panel2 first on purpose for the tests: placing panel1 must play
// "cheer" and "burst", so a tool that simply took the first entry would be caught. Each part's
// marker is the sprite with the part's name plus "a", such as panel1a.
const PlacementToolTraits kPanel{.script = "station",
                               .parts = {"panel", 1, 2},
                               .tool_arrow = "Arrow1",
                               .step = "Placed",
                               .greetings = {{"panel2", "boo", "smoke"}, {"panel1", "cheer", "burst"}},
                               .delete_collider = true};

// The class hands itself to the base template, and the tests read and set its placement count as
// the static TestPanel::count. Being static, the count outlives a single test.
class TestPanel final : public PlacementTool<TestPanel> {
  HANGAR_CLASS(TestPanel)
 public:
  TestPanel() : PlacementTool(kPanel) {}
};
HANGAR_DRAG_TOOL_INFO(TestPanel, kPanel);

// Differs from the sprite default of 0 and from the held orders 100, 200 and 300, so a check for 7
// after a release proves that the original order was put back.
constexpr int kToolOrder = 7;

class DragToolTest : public ::testing::Test {
 protected:
  DragToolTest() {
    // The counter outlives each fixture, so without this a test that set it to 0, 2 or 3 would
    // change the live zones of the next one.
    gCounter = 1;
    // A 1024 x 512 window on a 16 x 8 view: one world unit is 64 pixels.
    world.screen() = Screen{1024, 512};
    Object& camera = world.CreateObject("Main Camera");
    camera.AddCamera() = Camera{4, 2};
    camera.SetLocalPosition({0, 0, -10});
    world.CreateObject("click").AddAudio();
    for (const char* name : {"cheer", "boo"}) world.CreateObject(name).AddAudio();
    for (const char* name : {"burst", "smoke"}) world.CreateObject(name).AddParticles();
    // The drop arrows and Arrow2 start hidden, and at a place no test expects them, so a later
    // check of alpha or position can only pass if the tool changed them. Arrow1 is the exception
    // and starts visible, as the hint to pick the tool up.
    for (const char* name : {"Arrow", "Arrowleft", "Arrowright", "Arrowup", "Arrow2"}) Sprite(name, {5, 5, 0}, 0);
    Sprite("Arrow1", {6, 6, 0}, 1);
    station = &world.CreateObject("station").Add<TestStation>();
    // Splits the world's events into two lists and drops every other kind. Many tests end by
    // checking that the fault list is empty, which catches lookups of objects the scene lacks.
    world.SetEventSink([this](double, EventKind kind, const std::string& text) {
      if (kind == EventKind::Log) logs.push_back(text);
      if (kind == EventKind::Fault) faults.push_back(text);
    });
  }

  Object& Sprite(const std::string& name, Vec3 at, float alpha, int order = 0) {
    Object& o = world.CreateObject(name);
    o.SetLocalPosition(at);
    o.AddSprite().color = Color::White(alpha);
    o.sprite()->sortingOrder = order;
    return o;
  }

  // A draggable object: a sprite with a 1 x 1 collider.
  Object& Tool(const std::string& name, Vec3 at) {
    Object& o = Sprite(name, at, 1, kToolOrder);
    o.AddCollider();
    return o;
  }

  // Looks the object up by name on each call, so it needs one that exists and has a sprite. It
  // cannot be asked about a panel that has been placed, since that object is gone.
  float Alpha(const std::string& name) const { return world.Find(name)->sprite()->color.a; }
  int Order(const Object& o) const { return o.sprite()->sortingOrder; }

  World world;
  // Must stay below the world: members are initialised in declaration order, and the driver is
  // built from the world.
  PointerDriver pointer{world};
  TestStation* station = nullptr;
  std::vector<std::string> logs, faults;
};

// Compares world positions, with the few-ulp tolerance of EXPECT_FLOAT_EQ, so sums such as 2 -
// 0.65 need not match to the last bit.
void ExpectAt(const Object& o, Vec3 expected) {
  const Vec3 p = o.WorldPosition();
  EXPECT_FLOAT_EQ(p.x, expected.x);
  EXPECT_FLOAT_EQ(p.y, expected.y);
  EXPECT_FLOAT_EQ(p.z, expected.z);
}

// ---------------------------------------------------------------- work tools

TEST_F(DragToolTest, ReleaseOutsideEveryZoneSendsTheToolHomeAndTheNextPressTakesANewGrabOffset) {
  Object& chisel = Tool("chisel2", {5, -3, 0});
  chisel.Add<TestChisel>();
  Sprite("mark1", {-2, 1, 0}, 0);

  // Grabs the chisel a quarter unit right of its centre. That offset must be kept during the drag:
  // the pointer at (6.25, -1) puts the centre at (6, -1), not under the pointer.
  pointer.Press({5.25f, -3});
  EXPECT_EQ(Order(chisel), 100);
  EXPECT_EQ(Alpha("Arrow1"), 0);
  EXPECT_EQ(Alpha("Arrow"), 1);
  EXPECT_TRUE(world.Find("click")->audio()->IsPlaying());
  ExpectAt(*world.Find("Arrow"), {-2, 1.5f, 0});

  pointer.DragTo({6.25f, -1}, 0.2);
  ExpectAt(chisel, {6, -1, 0});
  pointer.Release();
  ExpectAt(chisel, {5, -3, 0});
  EXPECT_EQ(Order(chisel), kToolOrder);
  EXPECT_EQ(Alpha("Arrow"), 0);
  EXPECT_EQ(Alpha("Arrow1"), 1);

  // This grab is left of and above the centre, by a quarter unit each. The pointer at (4.75, 0)
  // must therefore give (5, -0.25). An offset left over from the first press would give (4.5, 0).
  pointer.Press({4.75f, -2.75f});
  pointer.MoveTo({4.75f, 0});
  ExpectAt(chisel, {5, -0.25f, 0});
  EXPECT_THAT(station->steps, IsEmpty());
}

struct EdgeCase {
  // Also serves as the suffix of the test name, so it must be unique in the suite and made of
  // letters, digits or underscores.
  const char* edge;
  Vec2 at;
};

class WorkToolEdge : public DragToolTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(WorkToolEdge, AToolExactlyOnAZoneEdgeDoesNotFire) {
  Object& chisel = Tool("chisel1", {5, -3, 0});
  chisel.Add<TestChisel>();
  Sprite("mark1", {0, 0, 0}, 0);
  // A press on the exact centre makes the grab offset zero, so the tool stands exactly where the
  // pointer does and can be put on an edge.
  pointer.Press({5, -3});
  pointer.MoveTo(GetParam().at);
  // The drop test runs on every held frame, so the tool is given several more chances to fire
  // while it rests on the edge.
  pointer.RunFrames(3);
  EXPECT_THAT(station->steps, IsEmpty());
  // Shows that the tool really stands on the edge; one that had fired would have been moved to the
  // snap point.
  ExpectAt(chisel, {GetParam().at.x, GetParam().at.y, 0});
}

// In each case the other coordinate lies well inside the bench, so a single bound decides the
// result and a non-strict comparison on any one side fails its own case.
INSTANTIATE_TEST_SUITE_P(Edges, WorkToolEdge,
                         ::testing::Values(EdgeCase{"left", {-4, 0}}, EdgeCase{"bottom", {0, -2}},
                                           EdgeCase{"right", {2.5f, 0}}, EdgeCase{"top", {0, 3}}),
                         [](const auto& info) { return std::string(info.param.edge); });

TEST_F(DragToolTest, SuccessLogsSnapsRemovesTheToolCallsTheStepAndHidesBothArrows) {
  Object& chisel = Tool("chisel2", {5, -3, 0});
  chisel.Add<TestChisel>();
  Sprite("mark1", {-2, 1, 0}, 0);
  pointer.Press({5, -3});
  // A quarter unit inside both the right bound of 2.5 and the top bound of 3, so the first zone
  // fires.
  pointer.MoveTo({2.25f, 2.75f});

  EXPECT_THAT(station->steps, ElementsAre("Done"));
  // The 2 comes from the name chisel2, set between the two parts of the log text. The counter is 1
  // here, so the two numbers cannot be confused.
  EXPECT_THAT(logs, ElementsAre("Chisel  2 debug"));
  ExpectAt(chisel, {1.5f, -0.5f, 0});
  EXPECT_EQ(Order(chisel), kToolOrder);
  EXPECT_EQ(Alpha("Arrow"), 0);
  EXPECT_EQ(Alpha("Arrow1"), 0);
  // Only the tool component is taken off. The object itself stays in the scene, so the reference
  // to it can still be used below.
  EXPECT_EQ(chisel.Get<TestChisel>(), nullptr);

  // The release after a success is not handled: the chisel stays snapped.
  pointer.MoveTo({-3, -1});
  pointer.Release();
  ExpectAt(chisel, {1.5f, -0.5f, 0});
  EXPECT_EQ(Alpha("Arrow1"), 0);
  EXPECT_THAT(station->steps, ElementsAre("Done"));
  EXPECT_THAT(faults, IsEmpty());
}

TEST_F(DragToolTest, TheCounterChoosesTheLiveZoneItsSnapScaleAndStep) {
  gCounter = 2;
  Object& chisel = Tool("chisel1", {5, -3, 0});
  chisel.Add<TestChisel>();
  Sprite("mark2", {3, 2, 0}, 0);
  pointer.Press({5, -3});
  ExpectAt(*world.Find("Arrow"), {3, 2.5f, 0});
  // This point lies in both zones, as they share a rectangle. The counter alone must rule out the
  // first one.
  pointer.MoveTo({0, 0});
  EXPECT_THAT(station->steps, ElementsAre("Second"));
  // A plain string is logged unchanged, spaces included, with no number put in.
  EXPECT_THAT(logs, ElementsAre(" second  debug "));
  ExpectAt(chisel, {-1, 2, 0});
  EXPECT_EQ(chisel.localScale(), (Vec3{-1, 1, 1}));
}

TEST_F(DragToolTest, TheDropTestRunsEveryHeldFrameEvenWithoutMovement) {
  gCounter = 3;   // no zone is live
  Object& chisel = Tool("chisel1", {5, -3, 0});
  chisel.Add<TestChisel>();
  // The arrow's target is named from the counter, so with the counter at 3 it is mark3 that the
  // press looks for.
  Sprite("mark3", {0, 0, 0}, 0);
  pointer.Press({5, -3});
  pointer.MoveTo({0, 0});
  pointer.RunFrames(5);
  EXPECT_THAT(station->steps, IsEmpty());

  // The pointer does not move after this. Only a test repeated on each held frame can notice that
  // the zone under the tool has become live.
  gCounter = 1;
  pointer.RunFrames(1);
  EXPECT_THAT(station->steps, ElementsAre("Done"));
}

TEST_F(DragToolTest, AToolCarriedIntoItsZoneByATweenDoesNotFire) {
  Object& chisel = Tool("chisel1", {5, -3, 0});
  chisel.Add<TestChisel>();
  // The tween ends at (0, 0), inside the live zone, but no pointer holds the tool. One second of
  // frames lets the half-second move finish and leaves time for a wrong step to show.
  world.tweens().Move(chisel, {0.0f, 0.0f}, 0.5);
  pointer.RunSeconds(1);
  ExpectAt(chisel, {0, 0, 0});
  EXPECT_THAT(station->steps, IsEmpty());
}

TEST_F(DragToolTest, TheDragSubscribersRunOnTheFrameOfSuccessAndTheReleaseSubscribersNot) {
  Object& chisel = Tool("chisel1", {5, -3, 0});
  auto& tool = chisel.Add<TestChisel>();
  Sprite("mark1", {0, 0, 0}, 0);
  std::vector<std::string> heard;
  tool.ActionDownEvent.Subscribe([&] { heard.push_back("down"); });
  // Records how many steps had run when the subscriber was called. "move 1" in the expected list
  // therefore proves that the station's step comes before the drag subscribers on the frame of
  // success; "move 0" comes from a held frame before the tool reached the zone.
  tool.ActionMoveEvent.Subscribe([&] { heard.push_back("move " + std::to_string(station->steps.size())); });
  const auto up = tool.ActionUpEvent.Subscribe([&] { heard.push_back("up"); });
  pointer.Press({5, -3});
  pointer.Release();
  tool.ActionUpEvent.Unsubscribe(up);
  pointer.Press({5, -3});
  pointer.MoveTo({0, 0});
  pointer.Release();
  EXPECT_THAT(heard, ElementsAre("down", "move 0", "up", "down", "move 0", "move 1"));
}

TEST_F(DragToolTest, ZIsZeroWhileDraggedAndTheStartZComesBackAtHome) {
  // A start z other than 0 is needed to tell the two rules apart: 0 while held, and the original
  // 2.5 once home.
  Object& chisel = Tool("chisel1", {5, -3, 2.5f});
  chisel.Add<TestChisel>();
  Sprite("mark1", {0, 0, 0}, 0);
  pointer.Press({5, -3});
  ExpectAt(chisel, {5, -3, 0});
  pointer.MoveTo({6, -2});
  ExpectAt(chisel, {6, -2, 0});
  pointer.Release();
  ExpectAt(chisel, {5, -3, 2.5f});
}

struct ReleaseCase {
  const char* tool;
  // The hammer's arrow is derived from the anvil: y -1 plus half a unit is -0.5. The mallet's is
  // the fixed point in its traits, used with no raise and regardless of the anvil.
  Vec3 dropArrow;
  bool rotatesAfterRelease;
};

class PausedTweens : public DragToolTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PausedTweens, APressPausesTheTweensAndPlacesTheDropArrowAndOnlyANonHammerResumesThem) {
  // Both cases use an object called "hammer", since both traits act on that name. Only the tool
  // class differs.
  Object& hammer = Tool("hammer", {5, -3, 0});
  if (std::string(GetParam().tool) == "hammer") {
    hammer.Add<TestHammer>();
  } else {
    hammer.Add<TestMallet>();
  }
  Sprite("anvil", {-2, -1, 0}, 0);
  // A ping-pong loop has no end, so an angle that stands still must come from a pause and not from
  // a finished tween.
  world.tweens().Rotate(hammer, {.z = 90.0f}, 1).Loop(LoopMode::PingPong);
  pointer.RunFrames(6);
  pointer.Press({5, -3});
  ExpectAt(*world.Find("Arrow"), GetParam().dropArrow);
  const float heldAngle = hammer.localEuler().z;
  pointer.RunFrames(6);
  EXPECT_EQ(hammer.localEuler().z, heldAngle);

  pointer.Release();
  pointer.RunFrames(6);
  // One comparison covers both cases: the angle must have changed for the mallet and must not have
  // changed for the hammer.
  EXPECT_EQ(hammer.localEuler().z != heldAngle, GetParam().rotatesAfterRelease);
  ExpectAt(hammer, {5, -3, 0});
}

INSTANTIATE_TEST_SUITE_P(Tools, PausedTweens,
                         ::testing::Values(ReleaseCase{"hammer", {-2, -0.5f, 0}, false},
                                           ReleaseCase{"mallet", {-1, 1.5f, 0}, true}),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST_F(DragToolTest, AWorkToolOnAnObjectOfAnotherNameFollowsThePointerAndDoesNothingElse) {
  // The chisel's traits cover the numbers 1 and 2, so this name falls just outside them.
  Object& stray = Tool("chisel3", {5, -3, 0});
  stray.Add<TestChisel>();
  pointer.Press({5.25f, -3});
  // With the grab offset of a quarter unit the tool lands on (0, 0), inside a zone that is live at
  // counter 1. Still no step may run, and the release below must leave it there instead of sending
  // it home.
  pointer.MoveTo({0.25f, 0});
  ExpectAt(stray, {0, 0, 0});
  EXPECT_EQ(Order(stray), kToolOrder);
  EXPECT_EQ(Alpha("Arrow"), 0);
  EXPECT_EQ(Alpha("Arrow1"), 1);
  EXPECT_FALSE(world.Find("click")->audio()->IsPlaying());

  pointer.Release();
  ExpectAt(stray, {0, 0, 0});
  EXPECT_EQ(Alpha("Arrow1"), 1);
  EXPECT_THAT(station->steps, IsEmpty());
  EXPECT_NE(stray.Get<TestChisel>(), nullptr);
}

TEST_F(DragToolTest, AStationPointWithNoValueShowsNoDropHintArrow) {
  Object& welder = Tool("welder", {5, -3, 0});
  welder.Add<TestWelder>();
  pointer.Press({5, -3});
  // A point from the station is used as it is, without the half unit added above a target object.
  ExpectAt(*world.Find("Arrow"), {2, 1, 0});
  EXPECT_EQ(Order(welder), 300);
  // Hides the arrow again, so the alpha of 0 after the next press means that press did not show
  // it.
  pointer.Release();

  gCounter = 0;
  pointer.Press({5, -3});
  EXPECT_EQ(Alpha("Arrow"), 0);
  EXPECT_THAT(faults, IsEmpty());
}

// ---------------------------------------------------------------- hint arrows

// Positions of an object over the frames of `seconds`.
std::vector<Vec3> Track(PointerDriver& pointer, const Object& o, double seconds) {
  std::vector<Vec3> track;
  // Counts 60 frames to the second: 1.2 seconds give 72 positions, each read after its frame has
  // run.
  for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
    pointer.RunFrames(1);
    track.push_back(o.WorldPosition());
  }
  return track;
}

TEST_F(DragToolTest, ARetargetedArrowBobsAroundItsNewPlaceAtZZero) {
  Object& arrow = *world.Find("Arrow");
  // Starts the arrow at z 3 so that the check for z 0 below shows the retarget resets it.
  arrow.SetLocalPosition({5, 5, 3});
  // An effect already bobbing around the old place is the hard case: it must neither pull the
  // arrow back there nor stay on beside the new one.
  arrow.Add<DownArrowEffect>();
  pointer.RunFrames(10);   // bobbing at its old place

  Object& chisel = Tool("chisel1", {5, -3, 0});
  chisel.Add<TestChisel>();
  Sprite("mark1", {-2, 1, 0}, 0);
  pointer.Press({5, -3});
  const std::vector<Vec3> track = Track(pointer, arrow, 1.2);

  float lowest = 10, highest = -10;
  for (const Vec3& p : track) {
    EXPECT_FLOAT_EQ(p.x, -2);
    EXPECT_EQ(p.z, 0);
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  // The arrow bobs downward from its place: its top is 1.5, half a unit over the mark at y 1, and
  // its lowest point is 0.2 under that.
  EXPECT_NEAR(highest, 1.5f, 1e-3);
  EXPECT_NEAR(lowest, 1.3f, 1e-3);
  int effects = 0;
  // Walks all components because Get returns at most one effect and would not reveal a second one
  // stacked on the arrow.
  for (const auto& c : arrow.components()) effects += dynamic_cast<DownArrowEffect*>(c.get()) != nullptr;
  EXPECT_EQ(effects, 1);
}

TEST_F(DragToolTest, TheDrillPointsUpBelowItsScrewOnArrowup) {
  Object& drill = Tool("drill", {5, -3, 0});
  drill.Add<TestDrill>();
  Sprite("screw1", {1, 2, 0}, 0);
  pointer.Press({5, -3});
  Object& up = *world.Find("Arrowup");
  // The screw stands at y 2 and the offset is -0.65, which gives 1.35.
  ExpectAt(up, {1, 1.35f, 0});
  EXPECT_EQ(Alpha("Arrowup"), 1);
  EXPECT_EQ(Alpha("Arrow"), 0);
  EXPECT_EQ(Alpha("Arrow2"), 0);
  EXPECT_NE(up.Get<UpArrowEffect>(), nullptr);
  pointer.Release();
  EXPECT_EQ(Alpha("Arrowup"), 0);
  EXPECT_EQ(Alpha("Arrow2"), 1);
}

struct ClearCase {
  const char* name;
  // Chooses the tool class under test: true takes the drill, whose traits list the effects to
  // clear; false takes the chisel, which relies on the default set.
  bool fourArrowClass;
  HintArrow op;
  std::vector<HintArrow> kept;   // of the four behaviours the arrow had before
};

class ArrowBehaviourRemoval : public DragToolTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ArrowBehaviourRemoval, EachOperationTakesOffTheClassesSetAndItsOwnDirection) {
  const ClearCase& c = GetParam();
  Object& arrow = *world.Find(std::string(ArrowObjectName(c.op)));
  for (HintArrow d : {HintArrow::Down, HintArrow::Left, HintArrow::Right, HintArrow::Up}) AttachArrowEffect(arrow, d);
  Object& tool = Tool("drill", {5, -3, 0});
  // Both branches are cast to the common base because a conditional expression needs one type, and
  // the two tools are different classes.
  DragTool& frame = c.fourArrowClass ? static_cast<DragTool&>(tool.Add<TestDrill>())
                                     : static_cast<DragTool&>(tool.Add<TestChisel>());
  pointer.RunFrames(1);
  // Calls the operations directly, with no press, so the effects found afterwards depend only on
  // the class's cleared set and the direction called.
  switch (c.op) {
    case HintArrow::Down: frame.downArrow(1, 1); break;
    case HintArrow::Left: frame.leftArrow(1, 1); break;
    case HintArrow::Right: frame.rightArrow(1, 1); break;
    case HintArrow::Up: frame.UpArrow(1, 1); break;
  }
  pointer.RunFrames(1);

  std::vector<HintArrow> kept;
  if (arrow.Get<DownArrowEffect>()) kept.push_back(HintArrow::Down);
  if (arrow.Get<LeftArrowEffect>()) kept.push_back(HintArrow::Left);
  if (arrow.Get<RightArrowEffect>()) kept.push_back(HintArrow::Right);
  if (arrow.Get<UpArrowEffect>()) kept.push_back(HintArrow::Up);
  // The operation's own direction is there again: freshly attached.
  std::vector<HintArrow> expected = c.kept;
  // Worked through for "right": the chisel's set takes off down and left, the operation takes off
  // its own right, and up remains. Right is then attached afresh, so right and up are expected.
  expected.push_back(c.op);
  // The effects were collected above in the order down, left, right, up. Sorting by enum value
  // brings the expected list into the same order, so the vectors can be compared directly.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
  ExpectAt(arrow, {1, 1, 0});
  EXPECT_EQ(arrow.sprite()->color, Color::White(1));
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ArrowBehaviourRemoval,
    ::testing::Values(ClearCase{"down", false, HintArrow::Down, {HintArrow::Right, HintArrow::Up}},
                      ClearCase{"left", false, HintArrow::Left, {HintArrow::Right, HintArrow::Up}},
                      ClearCase{"right", false, HintArrow::Right, {HintArrow::Up}},
                      ClearCase{"four_down", true, HintArrow::Down, {HintArrow::Up}},
                      ClearCase{"four_right", true, HintArrow::Right, {HintArrow::Up}},
                      ClearCase{"four_up", true, HintArrow::Up, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- placement tools

TEST_F(DragToolTest, RepeatedPressesShowTheMarkerAtAThirdAndEachReleaseHidesIt) {
  Object& panel = Tool("panel1", {-5, -3, 0});
  panel.Add<TestPanel>();
  Sprite("panel1a", {3, 2, 0}, 0);
  for (int round = 0; round < 3; ++round) {
    // Each round presses the same spot, which only hits the panel if the round before really sent
    // it home.
    pointer.Press({-5, -3});
    EXPECT_FLOAT_EQ(Alpha("panel1a"), 0.3f);
    // The panel's traits set no held order, so 200 is the placement tool's default.
    EXPECT_EQ(Order(panel), 200);
    EXPECT_EQ(Alpha("Arrow1"), 0);
    ExpectAt(*world.Find("Arrow"), {3, 2.5f, 0});
    // Far from the marker at (3, 2), so the release counts as a miss.
    pointer.MoveTo({-4, -1});
    pointer.Release();
    EXPECT_EQ(Alpha("panel1a"), 0);
    EXPECT_EQ(Alpha("Arrow"), 0);
    EXPECT_EQ(Alpha("Arrow1"), 1);
    EXPECT_EQ(Order(panel), kToolOrder);
    ExpectAt(panel, {-5, -3, 0});
  }
  EXPECT_THAT(station->steps, IsEmpty());
}

struct ReachCase {
  const char* name;
  Vec2 marker;
  Vec2 part;
  bool placed;
};

class PlacementReach : public DragToolTest, public ::testing::WithParamInterface<ReachCase> {};

// 0.6 + 0.4 and -0.6 - 0.4 come out as exactly 1 and -1 in floats, so the
// part stands exactly on the bound.
TEST_P(PlacementReach, APartLandsOnlyStrictlyWithinPointFourOfItsMarker) {
  const ReachCase& c = GetParam();
  Object& panel = Tool("panel1", {-5, -3, 0});
  panel.Add<TestPanel>();
  Sprite("panel1a", {c.marker.x, c.marker.y, 0}, 0);
  pointer.Press({-5, -3});
  pointer.MoveTo(c.part);
  EXPECT_EQ(!station->steps.empty(), c.placed);
  // Asks the world by name instead of using the panel reference, because a placed part has been
  // deleted.
  EXPECT_EQ(world.Find("panel1") == nullptr, c.placed);
}

// In the four edge cases the other axis is only 0.15 from the marker, so one bound alone decides.
// In "within" both axes are about 0.39 away, just under the limit.
INSTANTIATE_TEST_SUITE_P(Bounds, PlacementReach,
                         ::testing::Values(ReachCase{"right", {0.6f, 0.6f}, {1, 0.75f}, false},
                                           ReachCase{"top", {0.6f, 0.6f}, {0.75f, 1}, false},
                                           ReachCase{"left", {-0.6f, -0.6f}, {-1, -0.75f}, false},
                                           ReachCase{"bottom", {-0.6f, -0.6f}, {-0.75f, -1}, false},
                                           ReachCase{"within", {0.6f, 0.6f}, {0.99f, 0.99f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragToolTest, APlacedPartIsSwappedForItsMarkerGreetedAndDeletedWhileThePointerIsDown) {
  Object& panel = Tool("panel1", {-5, -3, 0});
  panel.Add<TestPanel>();
  Object& marker = Sprite("panel1a", {2, 1, 0}, 0);
  // Lets the tool start first. Starting sets the class count to 0, so the 5 below would be lost if
  // it were set before this frame.
  pointer.RunFrames(1);
  TestPanel::count = 5;
  panel.Get<TestPanel>()->ActionUpEvent.Subscribe([] { ADD_FAILURE() << "a placed part handles no release"; });
  pointer.Press({-5, -3});
  EXPECT_EQ(TestPanel::count, 5);
  // A quarter unit from the marker on both axes, inside the 0.4 limit but not on it, so the part
  // need not be dropped exactly.
  pointer.MoveTo({2.25f, 1.25f});

  EXPECT_THAT(station->steps, ElementsAre("Placed"));
  EXPECT_EQ(TestPanel::count, 6);
  EXPECT_EQ(marker.sprite()->color, Color::White(1));
  EXPECT_TRUE(world.Find("cheer")->audio()->IsPlaying());
  EXPECT_TRUE(world.Find("burst")->particles()->IsPlaying());
  // This is panel2's greeting; it must stay silent although it comes first in the traits.
  EXPECT_FALSE(world.Find("boo")->audio()->IsPlaying());
  EXPECT_EQ(Alpha("Arrow"), 0);
  EXPECT_EQ(Alpha("Arrow1"), 0);
  EXPECT_EQ(world.Find("panel1"), nullptr);
  pointer.Release();
  // A release that was handled would show Arrow1 again, as it does after a miss.
  EXPECT_EQ(Alpha("Arrow1"), 0);
  EXPECT_THAT(faults, IsEmpty());
}

TEST_F(DragToolTest, StartingAPlacementToolResetsItsClassCount) {
  TestPanel::count = 4;
  Tool("panel2", {-5, -3, 0}).Add<TestPanel>();
  pointer.RunFrames(1);
  EXPECT_EQ(TestPanel::count, 0);
}

TEST_F(DragToolTest, MissingSceneObjectsAreReportedAndHarmNothing) {
  Object& panel = Tool("panel2", {-5, -3, 0});
  panel.Add<TestPanel>();
  // Takes away the press sound. The marker panel2a was never created either, so both the press and
  // the drag run with objects absent.
  world.Find("click")->Destroy();
  pointer.RunFrames(1);
  pointer.Press({-5, -3});
  pointer.DragTo({-3, -1}, 0.5);
  pointer.Release();
  ExpectAt(panel, {-5, -3, 0});
  // Must be an ASSERT: it ends the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(faults.empty());
  int markerFaults = 0;
  // Each match adds 1. The quotes in the search text keep a longer name that merely contains
  // panel2a from being counted.
  for (const std::string& f : faults) markerFaults += f.find("\"panel2a\"") != std::string::npos;
  // Once on press and once on release; the drag frames report it once between them.
  EXPECT_EQ(markerFaults, 3);
  EXPECT_THAT(faults.front(), HasSubstr("TestPanel"));
  EXPECT_THAT(faults, ::testing::Contains(HasSubstr("\"click\"")));
}

// ---------------------------------------------------------------- two pointers

struct TwoTouchCase {
  const char* name;
  bool placement;
  std::vector<std::string> steps, logs;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case is printed as raw bytes.
void PrintTo(const TwoTouchCase& c, std::ostream* os) { *os << c.name; }

class TwoTouches : public DragToolTest, public ::testing::WithParamInterface<TwoTouchCase> {};

// Every pointer held on the object gets its own drag call from the engine:
// only the one that pressed first moves the tool, so its step runs once.
TEST_P(TwoTouches, TwoTouchesOnOneToolMovedIntoItsZoneInTheSameFrameFireOnce) {
  const TwoTouchCase& c = GetParam();
  Object& tool = Tool(c.placement ? "panel1" : "chisel1", {5, -3, 0});
  if (c.placement) {
    tool.Add<TestPanel>();
    Sprite("panel1a", {0, 0, 0}, 0);
  } else {
    tool.Add<TestChisel>();
    Sprite("mark1", {-2, 1, 0}, 0);
  }
  pointer.UsePointer(1).Press({5, -3});
  // A quarter unit right of the first touch, yet still on the tool's 1 x 1 collider.
  pointer.UsePointer(2).Press({5.25f, -3});
  // Both touches shift by (-5, 3), so each of them would carry the tool to (0, 0) by its own
  // offset. Either could fire the step, and a tool that listened to both would run it twice.
  pointer.DragTogether({{1, {0, 0}}, {2, {0.25f, 0}}}, 0);

  EXPECT_THAT(station->steps, ElementsAreArray(c.steps));
  EXPECT_THAT(logs, ElementsAreArray(c.logs));
  if (c.placement) {
    EXPECT_EQ(TestPanel::count, 1);
  }
  EXPECT_THAT(faults, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TwoTouches,
                         ::testing::Values(TwoTouchCase{"mould", false, {"Done"}, {"Chisel  1 debug"}},
                                           TwoTouchCase{"panel", true, {"Placed"}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragToolTest, ASecondTouchNeitherRegrabsNorSendsHomeAToolHeldByTheFirst) {
  Object& chisel = Tool("chisel1", {5, -3, 0});
  chisel.Add<TestChisel>();
  Sprite("mark1", {-2, 1, 0}, 0);
  pointer.UsePointer(1).Press({5, -3});
  pointer.MoveTo({6, -1});
  // A whole press and release by the second touch, on the held tool. A new grab would change the
  // offset, and a handled release would send the tool home.
  pointer.UsePointer(2).Tap({6.25f, -1});
  ExpectAt(chisel, {6, -1, 0});
  EXPECT_EQ(Order(chisel), 100);
  EXPECT_EQ(Alpha("Arrow"), 1);
  EXPECT_EQ(Alpha("Arrow1"), 0);

  // The first touch still has its zero offset: the tool lands exactly under it. An offset taken
  // over from the second touch would put it at (6.25, -1.5).
  pointer.UsePointer(1).MoveTo({6.5f, -1.5f});
  ExpectAt(chisel, {6.5f, -1.5f, 0});
  pointer.Release();
  ExpectAt(chisel, {5, -3, 0});
  EXPECT_EQ(Alpha("Arrow1"), 1);

  // Free again: the second touch can take it now.
  pointer.UsePointer(2).Press({5.25f, -3});
  pointer.MoveTo({6.25f, -2});
  ExpectAt(chisel, {6, -2, 0});
}

// Needs no fixture, as the class info can be read without a world or an object. The matcher fails
// on missing, extra and repeated names alike, so each name must be declared exactly once. "click"
// and "Arrow" stand in neither set of traits but are expected for both classes.
TEST(DragToolUses, AClassDeclaresEveryNameItsTraitsRelyOn) {
  std::vector<std::string> names;
  for (const NameUse& use : TestPanel::Info().AllUses())
    for (const std::string& name : use.Expand()) names.push_back(name);
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("panel1", "panel2", "panel1a", "panel2a", "click", "Arrow",
                                                     "Arrow1", "station", "boo", "smoke", "cheer", "burst"));
  names.clear();
  // The counted arrow declares its whole range, so mark1 and mark2 both appear whatever the
  // counter holds at the moment.
  for (const NameUse& use : TestChisel::Info().AllUses())
    for (const std::string& name : use.Expand()) names.push_back(name);
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("chisel1", "chisel2", "click", "Arrow", "Arrow1", "station",
                                                     "mark1", "mark2"));
}

}  // namespace
}  // namespace hangar
