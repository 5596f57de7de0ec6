// Tweens driven through whole frames of a world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/easing.h"
#include "platform/script.h"
#include "platform/world.h"

namespace hangar {
namespace {

// Receives on-complete steps and records when they arrive.
class TweenProbe : public Script {
  HANGAR_CLASS(TweenProbe)

 public:
  // The two times differ when a tween ends between two frames: the step runs in the later frame
  // but must see the exact end of the tween as its event time.
  struct Arrival {
    std::string step;
    double eventTime;   // the world's event time inside the step
    double frameTime;   // the game time of the frame that ran it
  };

  void done() { Record("done"); }
  void second() { Record("second"); }
  // Ten 0.25 s moves of `target`, each started by the end of the one before.
  void chain() {
    Record("chain");
    // The arrival is recorded first, so size() already counts it: the first arrival sends the
    // target to x 2, the ninth to x 10, and the tenth starts nothing, which ends the chain.
    if (arrivals.size() < 10) Move(target, {.x = static_cast<float>(arrivals.size() + 1)}, 0.25).Then("chain");
  }
  // Sends `target` back to x 0 with a new move, from the end of the old one.
  void restart() {
    Record("restart");
    Move(target, {.x = 0}, 1).Then("done");
  }

  // Has to be set before chain or restart runs, since both move it. The probe does not own it.
  Object* target = nullptr;
  std::vector<Arrival> arrivals;

 private:
  void Record(std::string step) { arrivals.push_back({std::move(step), world().now(), world().gameTime()}); }
};

// The step names that the tests hand to Then are the ones listed here.
HANGAR_CLASS_INFO(TweenProbe,
                  .steps = {HANGAR_STEP(TweenProbe, done), HANGAR_STEP(TweenProbe, second),
                            HANGAR_STEP(TweenProbe, chain), HANGAR_STEP(TweenProbe, restart)},
                  .fields = {}, .uses = {});

std::vector<std::string> Steps(const TweenProbe& probe) {
  std::vector<std::string> steps;
  for (const auto& a : probe.arrivals) steps.push_back(a.step);
  return steps;
}

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() : object(world.CreateObject("thing")), probe(world.CreateObject("probe").Add<TweenProbe>()) {
    probe.target = &object;
  }

  TweenSystem& tweens() { return world.tweens(); }

  // Runs frames of dt until game time reaches `until`, calling `each` after every frame.
  void RunUntil(double until, double dt = 1.0 / 60, const std::function<void()>& each = {}) {
    // `until` is an absolute game time, so RunUntil(1.0) after RunUntil(0.5) runs only another
    // half second. Repeated sums of 1/60 can land a hair below a round number, and without the
    // 1e-9 that would cost one frame too many.
    while (world.gameTime() < until - 1e-9) {
      world.Frame(dt);
      if (each) each();
    }
  }

  // Must stay declared before the two references: members are initialised in the order of
  // declaration, and both references are bound to what this world creates.
  World world;
  Object& object;
  TweenProbe& probe;
};

// ---------------------------------------------------------------- timing

TEST_F(TweenTest, DelayedMoveEndsExactlyOnTheFirstFrameAtOrAfterItsEnd) {
  // Z starts away from 0, so a move that wrote 0 to the axis it was not given would show.
  object.SetLocalPosition({0, 0, 7});
  tweens().Move(object, {.x = 4, .y = 2}, 2, &probe).Delay(0.5).Then("done");

  bool ended = false;
  RunUntil(3.5, 1.0 / 60, [&] {
    const double now = world.gameTime();
    const Vec3 p = object.localPosition();
    EXPECT_EQ(p.z, 7) << "an axis not given is untouched";
    if (now < 0.5) {
      EXPECT_EQ(p, (Vec3{0, 0, 7})) << "still in its delay at " << now;
    } else if (now < 2.5) {
      // The 2 s are counted from 0.5 s, so at 1.5 s the move is halfway and x is 2. Y goes half as
      // far and is checked only at the end.
      EXPECT_NEAR(p.x, 4 * (now - 0.5) / 2, 1e-4) << "progress counts from the end of the delay, at " << now;
      EXPECT_TRUE(probe.arrivals.empty()) << now;
    } else if (!ended) {
      ended = true;
      EXPECT_EQ(p, (Vec3{4, 2, 7})) << "exactly at its target on the first frame at or after 2.5 s";
      // Inside a lambda ASSERT leaves only the lambda, not the test. It still guards the index on
      // the next line, and `ended` is already set, so later frames do not come back here.
      ASSERT_EQ(probe.arrivals.size(), 1u);
      EXPECT_DOUBLE_EQ(probe.arrivals[0].eventTime, 2.5) << "the step runs at the tween's end time";
      EXPECT_FALSE(tweens().IsTweening(object));
    }
  });
  EXPECT_EQ(Steps(probe), std::vector<std::string>{"done"}) << "fired once";
  EXPECT_TRUE(world.faults().empty());
}

TEST_F(TweenTest, AnAxisNotGivenFollowsWhateverElseMovesIt) {
  tweens().Move(object, {.x = 3}, 1);
  float y = 0;
  RunUntil(1.5, 1.0 / 60, [&] {
    // `y` is what the previous call wrote, so this compares across one whole frame of the tween.
    // Steps of 0.5 are exact in a float, which allows a plain equality.
    EXPECT_EQ(object.localPosition().y, y);
    y += 0.5f;
    // X is written back just as the tween left it, so that only y is moved from outside.
    object.SetLocalPosition({object.localPosition().x, y, 0});
  });
  EXPECT_EQ(object.localPosition().x, 3);
}

struct LoopCase {
  const char* name;
  LoopMode mode;
  Ease ease;
  // Eased position in [0, 1] at a time since the start, for a 1 s tween.
  std::function<float(double)> expected;
};

// The part of the current second that has passed: 2.3 gives 0.3.
double Within(double t) { return t - std::floor(t); }
// Even seconds run forwards and odd ones backwards: 2.25 gives 0.25, while 1.25 gives 1 - 0.25 =
// 0.75.
double ThereAndBack(double t) { return std::fmod(std::floor(t), 2.0) == 0 ? Within(t) : 1 - Within(t); }

TEST_F(TweenTest, LoopRestartsFromItsStartAndPingPongGoesThereAndBackForEver) {
  const std::vector<LoopCase> cases = {
      {"loop, linear", LoopMode::Loop, Ease::Linear, [](double t) { return static_cast<float>(Within(t)); }},
      {"loop, in quad", LoopMode::Loop, Ease::InQuad,
       [](double t) { return Evaluate(Ease::InQuad, static_cast<float>(Within(t))); }},
      {"ping-pong, linear", LoopMode::PingPong, Ease::Linear,
       [](double t) { return static_cast<float>(ThereAndBack(t)); }},
      // The way back plays the same curve backwards in time.
      {"ping-pong, in quad", LoopMode::PingPong, Ease::InQuad,
       [](double t) { return Evaluate(Ease::InQuad, static_cast<float>(ThereAndBack(t))); }},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A world for each case starts game time at 0, so that time can be passed straight to
    // `expected`.
    World w;
    Object& o = w.CreateObject("looper");
    auto& p = w.CreateObject("probe").Add<TweenProbe>();
    o.SetLocalPosition({2, 0, 0});
    w.tweens().Move(o, {.x = 3}, 1, &p).Ease(c.ease).Loop(c.mode).Then("done");
    // Each starts at the far end of the range from 2 to 3, so the checks after the loop pass only
    // if x really came near both ends. In the linear cases the first frame, at 0.04 s, already
    // gives 2.04, below the limit of 2.05.
    float lowest = 3, highest = 2;
    while (w.gameTime() < 6.5) {
      w.Frame(0.04);
      const float x = o.localPosition().x;
      EXPECT_NEAR(x, 2 + c.expected(w.gameTime()), 1e-4) << "at " << w.gameTime();
      lowest = std::min(lowest, x);
      highest = std::max(highest, x);
    }
    EXPECT_LT(lowest, 2.05f);
    EXPECT_GT(highest, 2.9f);
    EXPECT_TRUE(p.arrivals.empty()) << "a looping tween never completes";
    EXPECT_TRUE(w.tweens().IsTweening(o));
  }
}

struct SpeedCase {
  const char* name;
  // Returns the builder still open, so that the test can add the on-complete step itself.
  std::function<TweenBuilder(TweenSystem&, Object&, Component&)> request;
  double seconds;
  std::function<bool(const Object&)> atTarget;
};

// The length of a change is taken over all its axes together, and Speed overrides the duration
// given. The last case asks for 9 s, but 30 and -40 make a change of length sqrt(900 + 1600) = 50,
// which at 10 per second must take 5 s.
TEST_F(TweenTest, SpeedSetsTheDurationFromTheLengthOfTheChange) {
  const std::vector<SpeedCase> cases = {
      {"three turns at 360 degrees per second",
       [](TweenSystem& t, Object& o, Component& c) { return t.Rotate(o, {.z = 1080}, 0, &c).Speed(360); }, 3,
       [](const Object& o) { return o.localEuler() == Vec3{0, 0, 1080}; }},
      {"a move of length 5 at 5 units per second",
       [](TweenSystem& t, Object& o, Component& c) { return t.Move(o, {.x = 3, .y = 4}, 0, &c).Speed(5); }, 1,
       [](const Object& o) { return o.localPosition() == Vec3{3, 4, 0}; }},
      {"a turn about two axes at the length of its change",
       [](TweenSystem& t, Object& o, Component& c) { return t.Rotate(o, {.x = 30, .z = -40}, 9, &c).Speed(10); }, 5,
       [](const Object& o) { return o.localEuler() == Vec3{30, 0, -40}; }},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Object& o = w.CreateObject("turner");
    auto& p = w.CreateObject("probe").Add<TweenProbe>();
    c.request(w.tweens(), o, p).Then("done");
    double frameBefore = 0;
    // The 10 s limit ends the loop if the step never comes, and the ASSERT below then reports it.
    // Otherwise `frameBefore` is left at the time before the frame that ran the step, which shows
    // that no earlier frame had reached the end.
    while (p.arrivals.empty() && w.gameTime() < 10) {
      frameBefore = w.gameTime();
      w.Frame(1.0 / 60);
    }
    ASSERT_EQ(p.arrivals.size(), 1u);
    EXPECT_DOUBLE_EQ(p.arrivals[0].eventTime, c.seconds);
    EXPECT_LT(frameBefore, c.seconds);
    EXPECT_TRUE(c.atTarget(o)) << "exact target, angles kept as they are";
  }
}

TEST_F(TweenTest, PauseKeepsProgressAndDelayAndResumeContinues) {
  Object& delayed = world.CreateObject("delayed");
  tweens().Move(object, {.x = 10}, 2, &probe).Then("done");
  tweens().Move(delayed, {.x = 10}, 2, &probe).Delay(1).Then("second");

  RunUntil(0.5);
  tweens().Pause(delayed);
  RunUntil(1.0);
  tweens().Pause(object);
  const float held = object.localPosition().x;
  // The move covers 5 units a second, about 0.083 in one frame, so the tolerance allows for
  // stopping one frame to either side of 1 s.
  EXPECT_NEAR(held, 5, 0.1);
  RunUntil(3.0);
  EXPECT_EQ(object.localPosition().x, held) << "a paused tween keeps its progress";
  EXPECT_EQ(delayed.localPosition().x, 0) << "a paused delay does not run out";
  EXPECT_TRUE(tweens().IsTweening(object));
  tweens().Resume(object);
  tweens().Resume(delayed);
  RunUntil(3.5);
  EXPECT_NEAR(object.localPosition().x, 7.5, 0.1) << "continues where it stopped";
  RunUntil(7.0);
  // Paused for 2 s and 2.5 s: ends at 4 s and 5.5 s.
  ASSERT_EQ(Steps(probe), (std::vector<std::string>{"done", "second"}));
  EXPECT_NEAR(probe.arrivals[0].eventTime, 4.0, 1e-9);
  EXPECT_NEAR(probe.arrivals[1].eventTime, 5.5, 1e-9);
  EXPECT_EQ(object.localPosition().x, 10);
}

// ---------------------------------------------------------------- kinds together

TEST_F(TweenTest, StartingATweenStopsTheRunningOnesOfItsKindOnly) {
  tweens().Move(object, {.x = 10}, 2, &probe).Then("done");
  tweens().Scale(object, {.x = 2}, 2, &probe).Then("second");
  RunUntil(0.5);
  // Only y is given, yet the whole first move must end, its x included: tweens replace each other
  // by kind, not by axis.
  tweens().Move(object, {.y = 5}, 1);
  RunUntil(0.6);
  // Read a little after the new move was requested, so that the frame in which it takes over has
  // already run.
  const float stoppedAt = object.localPosition().x;
  RunUntil(3);
  EXPECT_EQ(object.localPosition().x, stoppedAt) << "the first move was stopped";
  EXPECT_EQ(object.localPosition().y, 5);
  EXPECT_EQ(object.localScale().x, 2) << "a scale is not a move";
  EXPECT_EQ(Steps(probe), std::vector<std::string>{"second"}) << "a stopped tween fires nothing";
}

TEST_F(TweenTest, APathIsAMoveAndADelayedTweenTakesOverOnlyWhenItStarts) {
  tweens().Move(object, {.x = -10}, 4, &probe).Then("done");
  tweens().MovePath(object, {{0, 1, 0}, {0, 2, 0}}, 1, &probe).Delay(1).Then("second");
  RunUntil(0.9);
  // At 0.9 s the move has covered 10 * 0.9 / 4 = 2.25 units.
  EXPECT_LT(object.localPosition().x, -2) << "the move runs while the path waits out its delay";
  RunUntil(3);
  EXPECT_EQ(object.localPosition(), (Vec3{0, 2, 0})) << "the path stopped the move when it started";
  // Runs past 4 s, when the stopped move would have reached x -10 and fired "done".
  RunUntil(5);
  EXPECT_EQ(object.localPosition(), (Vec3{0, 2, 0}));
  EXPECT_EQ(Steps(probe), std::vector<std::string>{"second"});
}

TEST_F(TweenTest, ShakeComposesWithAMoveAndEndsWhereTheMoveEnds) {
  const Vec3 amount{0.1f, 0.2f, 0.05f};
  // One shake ends before the 2 s move and the other outlasts it, so each of the two gets to be
  // the last one running.
  for (double shakeSeconds : {1.0, 3.0}) {
    SCOPED_TRACE(shakeSeconds);
    World w;
    Object& o = w.CreateObject("drill");
    w.tweens().Move(o, {.x = 4, .y = 2}, 2);
    w.tweens().Shake(o, amount, shakeSeconds);
    float strayed = 0;
    while (w.gameTime() < 4) {
      w.Frame(1.0 / 60);
      const double t = std::min(w.gameTime() / 2, 1.0);
      const Vec3 moved{static_cast<float>(4 * t), static_cast<float>(2 * t), 0};
      // No ease is set, so the move alone is expected to be linear, and what remains after
      // subtracting it is the offset of the shake.
      const Vec3 off = o.localPosition() - moved;
      EXPECT_LE(std::abs(off.x), amount.x + 1e-5f) << w.gameTime();
      EXPECT_LE(std::abs(off.y), amount.y + 1e-5f) << w.gameTime();
      EXPECT_LE(std::abs(off.z), amount.z + 1e-5f) << w.gameTime();
      strayed = std::max(strayed, std::abs(off.x));
    }
    // The bounds above would also hold for a shake that does nothing, so x must stray by more than
    // 0.03 at least once.
    EXPECT_GT(strayed, amount.x * 0.3f) << "it does shake";
    EXPECT_EQ(o.localPosition(), (Vec3{4, 2, 0})) << "ends where the move ends";
  }
}

TEST_F(TweenTest, StoppingAShakeTakesItsOffsetAway) {
  object.SetLocalPosition({1, 1, 1});
  tweens().Shake(object, {0.5f, 0.5f, 0.5f}, 5);
  RunUntil(1);
  EXPECT_NE(object.localPosition(), (Vec3{1, 1, 1}));
  // The offset has to be gone as soon as Stop returns, since the next check runs without a frame
  // in between.
  tweens().Stop(object);
  EXPECT_EQ(object.localPosition(), (Vec3{1, 1, 1}));
  RunUntil(2);
  EXPECT_EQ(object.localPosition(), (Vec3{1, 1, 1}));
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, APathPassesThroughEveryPoint) {
  const std::vector<Vec3> points = {{1, 0, 0}, {2, 1, 0}, {3, -1, 0}, {5, 1, 0}};
  // The second start lies on the first point itself, which makes the first stretch of the path
  // zero long.
  for (Vec3 start : {Vec3{0, 0, 0}, points.front()}) {
    World w;
    Object& o = w.CreateObject("pensil");
    o.SetLocalPosition(start);
    auto& p = w.CreateObject("probe").Add<TweenProbe>();
    w.tweens().MovePath(o, points, 4, &p).Then("done");
    std::vector<float> nearest(points.size(), 1e9f);
    while (p.arrivals.empty()) {
      // Straight lines from the origin through the points add up to about 7.5 units in 4 s, or
      // roughly 0.008 a frame at this rate. At 60 frames a second it would be about 0.03, and the
      // samples could step over a point by more than the 0.01 allowed.
      w.Frame(1.0 / 240);
      for (size_t i = 0; i < points.size(); ++i)
        nearest[i] = std::min(nearest[i], (o.localPosition() - points[i]).Length());
    }
    for (size_t i = 0; i < points.size(); ++i) EXPECT_LT(nearest[i], 0.01f) << "point " << i;
    EXPECT_EQ(o.localPosition(), points.back());
    EXPECT_DOUBLE_EQ(p.arrivals[0].eventTime, 4);
  }
}

TEST_F(TweenTest, WorldAndLocalMovesOfAChild) {
  Object& parent = world.CreateObject("parent");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalScale({2, 2, 2});
  Object& child = world.CreateObject("child", &parent);
  Object& other = world.CreateObject("other", &parent);
  // Without Local the target is a world position. Under a parent at x 10 with scale 2, world (12,
  // 4) is local (1, 2), the same place the other child is sent to in local terms.
  tweens().Move(child, {.x = 12, .y = 4}, 1);
  tweens().Move(other, {.x = 1, .y = 2}, 1).Local();
  RunUntil(1.5);
  EXPECT_NEAR(child.WorldPosition().x, 12, 1e-5);
  EXPECT_NEAR(child.WorldPosition().y, 4, 1e-5);
  EXPECT_EQ(other.localPosition(), (Vec3{1, 2, 0}));
}

// ---------------------------------------------------------------- on-complete

TEST_F(TweenTest, AnOnCompleteStepCanStartANewTweenOfTheSameKind) {
  tweens().Move(object, {.x = 1}, 1, &probe).Then("restart");
  // The second move starts at 1 s from x 1 and needs 1 s to reach 0, so it is halfway here. Its
  // event time of exactly 2 below shows that it counts from the end of the first move, not from
  // the frame that noticed it.
  RunUntil(1.5);
  EXPECT_NEAR(object.localPosition().x, 0.5, 0.02) << "the new move runs, from the end of the old one";
  RunUntil(2.5);
  ASSERT_EQ(Steps(probe), (std::vector<std::string>{"restart", "done"}));
  EXPECT_DOUBLE_EQ(probe.arrivals[1].eventTime, 2);
  EXPECT_EQ(object.localPosition().x, 0);
}

TEST_F(TweenTest, AZeroLengthTweenCompletesOnTheNextFrame) {
  tweens().Move(object, {.x = 3}, 0, &probe).Then("done");
  tweens().Scale(object, {.y = 4}, 0, &probe).Then("second");
  // Even a tween of no length writes nothing until a frame runs.
  EXPECT_EQ(object.localPosition().x, 0);
  world.Frame(1.0 / 60);
  EXPECT_EQ(object.localPosition().x, 3);
  EXPECT_EQ(object.localScale().y, 4);
  EXPECT_EQ(Steps(probe), (std::vector<std::string>{"done", "second"}));
  // The end time is the moment the tween was started, not the 1/60 s that the frame reached.
  EXPECT_DOUBLE_EQ(probe.arrivals[0].eventTime, 0);
}

TEST_F(TweenTest, AChainOfTenMovesKeepsItsLengthAtAnyFrameRate) {
  // At 25 frames a second the moves end between frames, and at 2 a single frame is as long as two
  // moves. The event times must be the same multiples of 0.25 in each case, or the chain would
  // stretch with the frame length.
  for (double fps : {60.0, 25.0, 2.0}) {
    SCOPED_TRACE(fps);
    World w;
    Object& o = w.CreateObject("thing");
    auto& p = w.CreateObject("probe").Add<TweenProbe>();
    p.target = &o;
    w.tweens().Move(o, {.x = 1}, 0.25, &p).Then("chain");
    double frameBeforeLast = 0;
    while (w.gameTime() < 4) {
      // Stops changing once the tenth arrival is in, and so keeps the time before the frame that
      // brought it. The loop itself goes on to 4 s, which would expose an eleventh arrival.
      if (p.arrivals.size() < 10) frameBeforeLast = w.gameTime();
      w.Frame(1 / fps);
    }
    ASSERT_EQ(p.arrivals.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(p.arrivals[i].eventTime, 0.25 * (i + 1)) << i;
    EXPECT_GE(p.arrivals.back().frameTime, 2.5);
    EXPECT_LT(frameBeforeLast, 2.5) << "on the first frame at or after 2.5 s";
    EXPECT_EQ(o.localPosition().x, 10);
  }
}

TEST_F(TweenTest, BuilderCallsAfterTheFirstFrameChangeNothing) {
  TweenBuilder builder = tweens().Move(object, {.x = 1}, 1, &probe);
  world.Frame(1.0 / 60);
  // Had these calls still counted, the delay would hold x at 0, the loop would keep the tween
  // alive, and "done" would be recorded. The three checks below rule out each of these.
  builder.Delay(5).Loop(LoopMode::Loop).Then("done");
  RunUntil(1.5);
  EXPECT_EQ(object.localPosition().x, 1);
  EXPECT_TRUE(probe.arrivals.empty());
  EXPECT_FALSE(tweens().IsTweening(object));
}

// ---------------------------------------------------------------- endings

TEST_F(TweenTest, DeletingTheObjectEndsItsTweensSilently) {
  tweens().Move(object, {.x = 1}, 1, &probe).Then("done");
  tweens().Shake(object, {1, 1, 1}, 2, &probe).Then("done");
  RunUntil(0.5);
  // The probe sits on an object of its own and lives on, so the silence comes from the end of the
  // tweens and not from a lost receiver.
  object.Destroy();
  RunUntil(3);
  EXPECT_TRUE(probe.arrivals.empty());
  EXPECT_EQ(tweens().activeCount(), 0u);
  EXPECT_TRUE(world.faults().empty());
}

TEST_F(TweenTest, AnOnCompleteForADeletedComponentIsDropped) {
  Object& issuer = world.CreateObject("issuer");
  auto& gone = issuer.Add<TweenProbe>();
  tweens().Move(object, {.x = 1}, 1, &gone).Then("done");
  RunUntil(0.5);
  // The reverse case: the moved object lives and the receiver goes. The move must still reach its
  // target, and losing the step must not count as a fault.
  issuer.Destroy();
  RunUntil(1.5);
  EXPECT_EQ(object.localPosition().x, 1);
  EXPECT_TRUE(world.faults().empty());
}

TEST_F(TweenTest, StopEndsEveryTweenOfTheObjectWithoutOnComplete) {
  tweens().Move(object, {.x = 1}, 1, &probe).Then("done");
  tweens().Rotate(object, {.z = 90}, 1, &probe).Then("done");
  RunUntil(0.5);
  tweens().Stop(object);
  // Read straight after Stop and compared at 2 s, well past the 1 s at which both tweens would
  // have ended.
  const Vec3 position = object.localPosition(), euler = object.localEuler();
  RunUntil(2);
  EXPECT_EQ(object.localPosition(), position);
  EXPECT_EQ(object.localEuler(), euler);
  EXPECT_TRUE(probe.arrivals.empty());
}

// Stopping one kind ends the paused and the running tweens of that kind (a
// path with the moves) and leaves the other kinds of the object, and other
// objects, running.
TEST_F(TweenTest, StoppingOneKindLeavesTheOtherKindsRunning) {
  Object& other = world.CreateObject("other");
  tweens().Rotate(object, {.z = 70}, 0.3, &probe).Loop(LoopMode::PingPong);
  tweens().Move(object, {.x = 1}, 1, &probe).Then("done");
  tweens().Scale(object, {.x = 2}, 1, &probe).Then("second");
  tweens().Rotate(other, {.z = 90}, 1);
  RunUntil(0.25);
  // Pause takes in all three kinds on the object. Stop must then find the rotation although it is
  // paused, and Resume must bring back the move and the scale but not the rotation.
  tweens().Pause(object);
  tweens().Stop(object, TweenKind::Rotate);
  const float angle = object.localEuler().z;
  EXPECT_GT(angle, 0);
  tweens().Resume(object);
  RunUntil(2);
  EXPECT_EQ(object.localEuler().z, angle) << "the paused swing ended where it stood";
  EXPECT_EQ(object.localPosition().x, 1);
  EXPECT_EQ(object.localScale().x, 2);
  EXPECT_EQ(other.localEuler().z, 90);
  EXPECT_EQ(Steps(probe), (std::vector<std::string>{"done", "second"}));

  // Started at about 2 s with a length of 1 s, the path is stopped halfway, and the run to 4 s
  // goes past its natural end.
  tweens().MovePath(object, {{0, 3, 0}}, 1, &probe).Then("done");
  RunUntil(2.5);
  tweens().Stop(object, TweenKind::Move);
  const Vec3 stoppedAt = object.localPosition();
  RunUntil(4);
  EXPECT_EQ(object.localPosition(), stoppedAt) << "a path is a move";
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, FillGoesFromTheCurrentAmountToItsTarget) {
  Sprite& bar = object.AddSprite();
  // Set before the tween is requested, because the fill starts from the amount the sprite has:
  // halfway from 0.2 to 0.5 is 0.35. One frame adds 0.0025, so the tolerance below is two frames.
  bar.fillAmount = 0.2f;
  tweens().Fill(object, 0.5f, 2, &probe).Then("done");
  RunUntil(1);
  EXPECT_NEAR(bar.fillAmount, 0.35f, 0.005f);
  RunUntil(2.5);
  EXPECT_EQ(bar.fillAmount, 0.5f);
  EXPECT_EQ(Steps(probe), std::vector<std::string>{"done"});

  // An object without a sprite has nothing to fill: the builder comes back invalid and exactly one
  // fault is recorded.
  Object& plain = world.CreateObject("plain");
  EXPECT_FALSE(tweens().Fill(plain, 1, 1).valid());
  EXPECT_EQ(world.faults().size(), 1u);
}

}  // namespace
}  // namespace hangar
