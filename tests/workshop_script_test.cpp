// The stations' shared work on a small scene of its own: a loop's turn and a
// tool's swing, frame by frame.
#include "kit/workshop_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/world.h"

namespace hangar {
namespace {

using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;
constexpr ToolSwing kSwing{.tool = "hammer", .sound = "bang", .toZ = 70, .each = 0.3, .lasts = 2.5,
                           .blowParticles = "dust", .blowSound = "thud"};

class Workbench : public WorkshopScript {
  HANGAR_CLASS(Workbench)
 public:
  void swing() { StartSwing(kSwing, "stop"); }
  void stop() {
    StopSwing(kSwing);
    steps.push_back({"stop", world().now()});
  }
  void over() { steps.push_back({"over", world().now()}); }
  bool Count(int last, int32_t leaves) { return CountRound(round, last, leaves, 0.5, "over"); }

  struct Step {
    std::string name;
    double at;
  };
  int32_t round = 0;
  std::vector<Step> steps;
};

HANGAR_CLASS_INFO(Workbench,
                  .steps = {HANGAR_STEP(Workbench, swing), HANGAR_STEP(Workbench, stop), HANGAR_STEP(Workbench, over)},
                  .fields = {}, .uses = {});

// A hammer, the sounds and burst of its swing, and the bench that works it.
struct Scene {
  Scene() : hammer(world.CreateObject("hammer")), bench(world.CreateObject("bench").Add<Workbench>()) {
    for (const char* sound : {"bang", "thud"}) world.CreateObject(sound).AddAudio();
    world.CreateObject("dust").AddParticles();
    world.Frame(kFrame);
  }
  void RunFor(double seconds) {
    const double until = world.gameTime() + seconds;
    while (world.gameTime() < until - 1e-9) world.Frame(kFrame);
  }

  World world;
  Object& hammer;
  Workbench& bench;
};

// A swing goes from the angle the tool has when it is issued to 70 and back,
// 0.3 s each way; the paused swing of a blow before does not carry over.
TEST(WorkshopScript, ASwingStartsFromTheAngleTheToolHasWhenIssued) {
  struct Case {
    const char* how;
    float tilt;              // the tool's angle when the swing is issued
    double pausedAfter;      // > 0: a swing before it ran that long and was stopped by StopSwing
  };
  const Case cases[] = {
      {"upright", 0, 0},
      {"tilted", 30, 0},
      {"after a blow paused on the way up", 0, 0.4},
      {"after a blow paused on the way down", 0, 2.5},
      {"tilted after a blow", 30, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Scene scene;
    World& world = scene.world;
    Object& hammer = scene.hammer;
    Workbench& bench = scene.bench;
    if (c.pausedAfter > 0) {
      bench.swing();
      scene.RunFor(c.pausedAfter);
      bench.stop();
      ASSERT_EQ(hammer.localEuler().z, 0) << "upright after the blow";
      scene.RunFor(0.5);
      ASSERT_EQ(hammer.localEuler().z, 0) << "the paused swing stays paused";
    }
    hammer.SetLocalEuler({0, 0, c.tilt});
    const double issued = world.now();
    bench.swing();
    float lowest = 360, highest = -360;
    double worstMiss = 0;
    for (int frame = 0; frame < 60; ++frame) {
      world.Frame(kFrame);
      const double ways = (world.gameTime() - issued) / 0.3;
      const double part = ways - std::floor(ways);
      const double expected = c.tilt + (70 - c.tilt) * (static_cast<int>(ways) % 2 == 0 ? part : 1 - part);
      const float angle = hammer.localEuler().z;
      lowest = std::min(lowest, angle);
      highest = std::max(highest, angle);
      worstMiss = std::max(worstMiss, std::abs(angle - expected));
    }
    EXPECT_LT(worstMiss, 1e-3);
    EXPECT_NEAR(lowest, c.tilt, 1e-3);
    EXPECT_NEAR(highest, 70, 1e-3);
    EXPECT_THAT(world.faults(), IsEmpty());
  }
}

// The swing lasts 2.5 s from the step that issues it; the blow leaves the
// tool upright and its tweens paused, so the swing waits for the next one.
TEST(WorkshopScript, TheBlowFallsWhenTheSwingHasLastedAndLeavesTheToolUpright) {
  Scene scene;
  const double issued = scene.world.now();
  scene.bench.swing();
  EXPECT_TRUE(scene.world.Find("bang")->audio()->IsPlaying());
  scene.RunFor(2.5 - 2 * kFrame);
  EXPECT_TRUE(scene.bench.steps.empty());
  scene.RunFor(3 * kFrame);
  ASSERT_EQ(scene.bench.steps.size(), 1u);
  EXPECT_NEAR(scene.bench.steps[0].at, issued + 2.5, 1e-9);
  EXPECT_EQ(scene.hammer.localEuler().z, 0);
  EXPECT_FALSE(scene.world.Find("bang")->audio()->IsPlaying());
  EXPECT_TRUE(scene.world.Find("thud")->audio()->IsPlaying());
  EXPECT_TRUE(scene.world.Find("dust")->particles()->IsPlaying());
  scene.RunFor(1);
  EXPECT_EQ(scene.hammer.localEuler().z, 0) << "paused upright";
  EXPECT_TRUE(scene.world.tweens().IsTweening(scene.hammer)) << "paused, not stopped";
  EXPECT_THAT(scene.world.faults(), IsEmpty());
}

// A loop's turn counts on to `last`; one past it the count becomes what the
// next loop starts from and the step after the loop comes 0.5 s later.
TEST(WorkshopScript, ALoopCountsToItsLastThenLeavesItsValueAndMovesOn) {
  struct Case {
    int32_t from;
    int last;
    int32_t leaves;
    std::vector<int32_t> rounds;   // the count after each turn that answers true
  };
  const Case cases[] = {
      {0, 3, 3, {1, 2, 3}},
      {3, 6, 0, {4, 5, 6}},
      {0, 2, 0, {1, 2}},
      {2, 4, 2, {3, 4}},
      {0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.last));
    Scene scene;
    Workbench& bench = scene.bench;
    bench.round = c.from;
    std::vector<int32_t> seen;
    while (bench.Count(c.last, c.leaves)) seen.push_back(bench.round);
    EXPECT_EQ(seen, c.rounds);
    EXPECT_EQ(bench.round, c.leaves);
    const double ended = scene.world.now();
    EXPECT_TRUE(bench.steps.empty()) << "the step after the loop waits";
    scene.RunFor(1);
    ASSERT_EQ(bench.steps.size(), 1u);
    EXPECT_EQ(bench.steps[0].name, "over");
    EXPECT_NEAR(bench.steps[0].at, ended + 0.5, 1e-9);
  }
}

}  // namespace
}  // namespace hangar
