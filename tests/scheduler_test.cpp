// Delayed calls and timed routines driven through frames: when they fire,
// in what order, how time carries over from one wait to the next whatever
// the frame rate, the real-time clock under a game pause, and what happens
// to calls whose component is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/script.h"
#include "platform/world.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Bell and Chain are script components that the SchedulerTest fixture puts into a World and steps
// with Frame(dt). Bell appends a Firing to a vector owned by the fixture, so order and times can
// be checked once the frames have run; Chain starts its own next wait and keeps only its end
// times. Calls are scheduled either from a hook inside a frame or directly before the first one. A
// Bell needs its firings pointer set before Ring runs, which AddBell sees to.
struct Firing {
  int32_t number;
  double eventTime;       // the world's event time inside the call
  double frameTime;       // game time of the frame that ran it
  double previousFrame;   // game time of the frame before
};

// Records every Ring(n) and when it came; its hooks act from inside a frame phase.
class Bell : public Script {
  HANGAR_CLASS(Bell)

 public:
  std::vector<Firing>* firings = nullptr;
  std::function<void(Bell&)> onStart, onUpdate;

  // previousFrame_ is the frame before only once Update has run in the current frame; a call ahead
  // of Update would record a time one frame older.
  void Ring(int32_t number) { firings->push_back({number, world().now(), world().gameTime(), previousFrame_}); }
  void Start() override {
    if (onStart) onStart(*this);
  }
  void Update() override {
    // The old time moves over before gameTime replaces it, and both happen before onUpdate, so a
    // hook that rings records the current pair.
    previousFrame_ = thisFrame_;
    thisFrame_ = world().gameTime();
    if (onUpdate) onUpdate(*this);
  }
  using Script::After;
  using Script::Wait;
  using Script::WaitReal;

 private:
  double previousFrame_ = 0, thisFrame_ = 0;
};
HANGAR_CLASS_INFO(Bell, .steps = {HANGAR_STEP(Bell, Ring)}, .fields = {}, .uses = {});

// A chain of waits, each started by the end of the one before.
class Chain : public Script {
  HANGAR_CLASS(Chain)

 public:
  int left = 200;
  bool byName = false;
  double endEventTime = -1, endFrameTime = -1;

  void Begin() { Continue(); }
  void Next() {
    // Counting down first makes left the exact number of waits: the first Next leaves 199 and
    // starts the second wait, the 200th leaves 0 and records the end.
    if (--left > 0) {
      Continue();
      return;
    }
    endEventTime = world().now();
    endFrameTime = world().gameTime();
  }

 private:
  void Continue() {
    if (byName) {
      After(0.035, "Next");
    } else {
      Wait(0.035, [this] { Next(); });
    }
  }
};
HANGAR_CLASS_INFO(Chain, .steps = {HANGAR_STEP(Chain, Next)}, .fields = {}, .uses = {});

class SchedulerTest : public ::testing::Test {
 protected:
  Bell& AddBell(std::string name) {
    Bell& bell = world.CreateObject(std::move(name)).Add<Bell>();
    bell.firings = &firings;
    return bell;
  }

  // The 1e-9 slack absorbs rounding in the summed game time, which could otherwise cost an extra
  // frame. Game time must be advancing: under a game pause this loop would not end.
  void RunFor(double seconds, double dt) {
    const double until = world.gameTime() + seconds;
    while (world.gameTime() < until - 1e-9) world.Frame(dt);
  }

  std::vector<int32_t> Order() const {
    std::vector<int32_t> order;
    for (const Firing& f : firings) order.push_back(f.number);
    return order;
  }

  // Declared before world and so destroyed after it: the pointers held by the bells stay valid
  // while the world is torn down.
  std::vector<Firing> firings;
  World world;
};

// ---------------------------------------------------------------- when and in what order

class DelayedCallTiming : public SchedulerTest, public ::testing::WithParamInterface<int> {};

TEST_P(DelayedCallTiming, FiresOnTheFirstFrameAtOrAfterItsTimeInTheOrderItFallsDue) {
  const double dt = 1.0 / GetParam();
  const std::vector<double> delays = {0.5, 0, 0.01, 0.3, 0.3, 1, 0.1, 0.3, 0.02};
  double scheduledAt = 0;
  Bell& bell = AddBell("bell");
  bell.onStart = [&](Bell& self) {
    scheduledAt = self.world().now();
    for (size_t i = 0; i < delays.size(); ++i) self.After(delays[i], "Ring", static_cast<int32_t>(i));
  };

  RunFor(1.5, dt);
  // The numbers are indices into delays, sorted by delay: 0, 0.01, 0.02, 0.1, then 0.3 three
  // times, 0.5 and 1. The equal ones, 3, 4 and 7, keep the order in which they were scheduled.
  EXPECT_THAT(Order(), ElementsAre(1, 2, 8, 6, 3, 4, 7, 0, 5));
  for (const Firing& f : firings) {
    SCOPED_TRACE(testing::Message() << "call " << f.number);
    const double due = scheduledAt + delays[f.number];
    // Exact equality holds because the call sees its own due time, not the frame's. At 7 frames
    // per second a frame lasts about 0.143 s, so several calls can share one and still differ
    // here.
    EXPECT_EQ(f.eventTime, due);
    EXPECT_GE(f.frameTime, due);
    EXPECT_LT(f.previousFrame, due);
  }
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, DelayedCallTiming, ::testing::Values(60, 25, 144, 7));

// ---------------------------------------------------------------- time carries over

struct ChainCase {
  int framesPerSecond;
  bool byName;   // delayed calls of a step by name, or a routine's waits
};

void PrintTo(const ChainCase& c, std::ostream* os) {
  *os << c.framesPerSecond << " fps, " << (c.byName ? "by name" : "routine");
}

class CarriedTime : public SchedulerTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(CarriedTime, TwoHundredWaitsOf35MillisecondsEndAtSevenSeconds) {
  const double dt = 1.0 / GetParam().framesPerSecond;
  Chain& chain = world.CreateObject("chain").Add<Chain>();
  chain.byName = GetParam().byName;
  // Begun before the first frame, at game time 0, so the end time equals the sum of the waits: 200
  // * 0.035 = 7.
  chain.Begin();

  double previousFrame = 0;
  while (chain.left > 0 && world.gameTime() < 8) {
    previousFrame = world.gameTime();
    world.Frame(dt);
  }
  ASSERT_EQ(chain.left, 0);
  // At 25 fps a frame is 0.04 s, longer than a wait, so some frames must run two links. Were each
  // wait counted from the frame that ended the last one, the chain would take 200 * 0.04 = 8 s.
  EXPECT_NEAR(chain.endEventTime, 7.0, 1e-9);
  // On the first frame at or after the chain's end.
  EXPECT_EQ(chain.endFrameTime, world.gameTime());
  EXPECT_GE(world.gameTime(), chain.endEventTime);
  EXPECT_LT(previousFrame, chain.endEventTime);
  EXPECT_THAT(world.faults(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Chains, CarriedTime,
                         ::testing::Values(ChainCase{60, false}, ChainCase{25, false}, ChainCase{60, true},
                                           ChainCase{25, true}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                           return std::to_string(info.param.framesPerSecond) + "fps" +
                                  (info.param.byName ? "ByName" : "Routine");
                         });

// ---------------------------------------------------------------- clocks

TEST_F(SchedulerTest, RealTimeWaitsRunWhileGameTimeIsPaused) {
  Bell& bell = AddBell("pause");
  bell.onStart = [](Bell& self) {
    self.WaitReal(0.5, [&self] { self.Ring(1); });
    self.Wait(0.5, [&self] { self.Ring(2); });
  };
  world.SetGamePaused(true);
  for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(world.gameTime(), 0);
  EXPECT_EQ(world.deltaTime(), 0);
  EXPECT_THAT(Order(), ElementsAre(1));
  EXPECT_NEAR(world.realTime(), 1, 1e-9);

  world.SetGamePaused(false);
  // 29 frames give 0.483 s of game time, short of the 0.5 s wait; two more give 0.517 s. The frame
  // at 30/60, where rounding could decide, is not checked by itself.
  for (int i = 0; i < 29; ++i) world.Frame(1.0 / 60);
  EXPECT_THAT(Order(), ElementsAre(1));
  for (int i = 0; i < 2; ++i) world.Frame(1.0 / 60);
  EXPECT_THAT(Order(), ElementsAre(1, 2));
  EXPECT_NEAR(firings.back().eventTime, 0.5, 1e-12);
}

// ---------------------------------------------------------------- calls whose component is gone

TEST_F(SchedulerTest, CallsOfADeletedObjectOrRemovedComponentAreDropped) {
  Bell& onDoomedObject = AddBell("doomed");
  Bell& removed = AddBell("trimmed");
  Bell& survivor = AddBell("survivor");
  for (Bell* b : {&onDoomedObject, &removed, &survivor}) {
    b->After(0.5, "Ring", 1);
    b->Wait(0.5, [b] { b->Ring(2); });
  }

  world.Frame(1.0 / 60);
  onDoomedObject.object().Destroy();
  removed.object().RemoveComponent(removed);
  world.Frame(1.0 / 60);
  RunFor(1, 1.0 / 60);
  // The three bells write to one vector and each scheduled 1 and 2, so a single pair means that
  // only the survivor rang.
  EXPECT_THAT(Order(), ElementsAre(1, 2));
  EXPECT_THAT(world.faults(), IsEmpty());
}

TEST_F(SchedulerTest, CallDueInTheFrameOfRemovalStillRunsLaterOnesDoNot) {
  Bell& bell = AddBell("bell");
  Bell& remover = AddBell("remover");
  bell.onStart = [](Bell& self) {
    self.After(0.1, "Ring", 1);
    self.After(0.5, "Ring", 2);
  };
  Object& host = bell.object();
  double due = 0;
  remover.onStart = [&](Bell& self) { due = self.world().now() + 0.1; };
  remover.onUpdate = [&](Bell& self) {
    // The first frame at or past due is also the one in which call 1 fires, so removal and call
    // meet in the same frame while call 2 is still pending. Later frames find no Bell, hence the
    // null check below.
    if (self.world().gameTime() < due) return;
    if (Bell* b = host.Get<Bell>()) host.RemoveComponent(*b);
  };

  RunFor(1, 1.0 / 60);
  EXPECT_THAT(Order(), ElementsAre(1));
  EXPECT_EQ(host.Get<Bell>(), nullptr);
  EXPECT_TRUE(host.components().empty());
}

}  // namespace
}  // namespace hangar
