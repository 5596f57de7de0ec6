#pragma once
// Tweens: timed changes of an object's position (world or local, or along a
// named path), scale, rotation (Euler degrees), a decaying position shake, and
// a sprite's fill amount. A request reads like a step table line:
//
//   Move("balti1", {-8.33f, -2.3843f}, 1).Then("addDrag");
//   Rotate(piece, {.z = 1080}).Speed(360);
//   Scale(next, {1.1f, 1.1f}, 0.5).Ease(Ease::InBounce).Loop(LoopMode::PingPong);
//
// Rules: axes not given keep their value; the easing is linear unless
// given; a tween takes its start value when
// its delay has run out; when it starts, a tween stops the tweens of its kind
// already running on its object (move and path are one kind; shake coexists
// with all), while a tween still waiting out its delay is left to take over
// when its own turn comes; loop and ping-pong never complete; a tween whose
// object is deleted ends silently. Every tween starts counting at the world's
// event time, so chains keep their exact length whatever the frame rate.
//
// A path runs on a Catmull-Rom curve (end points mirrored) from where the
// object stands through every point in order, each stretch taking a share of
// the time in proportion to its length. A shake adds a random offset within
// the amount on each axis, shrinking to zero over its time, on top of
// whatever else moves the object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/easing.h"
#include "platform/math.h"

namespace hangar {

class Object;
class World;
using ObjectId = uint64_t;

enum class TweenKind : uint8_t { Move, Path, Scale, Rotate, Shake, Fill };
enum class LoopMode : uint8_t { None, Loop, PingPong };

// Target axes; an axis left empty keeps the object's value. The default
// member initializers let {.z = 1080} name one axis without a warning.
struct Axes {
  std::optional<float> x{}, y{}, z{};
};

class TweenSystem;

// Returned by a request; configures the tween before it first advances.
class TweenBuilder {
 public:
  TweenBuilder() = default;               // a request on a missing object: every setter does nothing
  TweenBuilder(TweenSystem* system, uint32_t slot, uint32_t generation, Component* issuer)
      : system_(system), slot_(slot), generation_(generation), issuer_(issuer) {}
  TweenBuilder& Delay(double seconds);
  TweenBuilder& Ease(hangar::Ease ease);
  TweenBuilder& Loop(LoopMode mode);
  // Instead of a time: duration = length of the change / speed (units, degrees
  // or fill per second; for a path, the length of its curve).
  TweenBuilder& Speed(double unitsPerSecond);
  TweenBuilder& Local(bool local = true);       // move in the parent's space
  TweenBuilder& Then(std::string step);         // on-complete step of the issuing component
  TweenBuilder& Then(Component& target, std::string step);
  bool valid() const { return system_ != nullptr; }

 private:
  TweenSystem* system_ = nullptr;
  uint32_t slot_ = 0, generation_ = 0;
  Component* issuer_ = nullptr;
};

class TweenSystem {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem();

  TweenBuilder Move(Object& object, Axes target, double seconds, Component* issuer = nullptr);
  TweenBuilder MovePath(Object& object, const std::vector<Vec3>& points, double seconds, Component* issuer = nullptr);
  TweenBuilder Scale(Object& object, Axes target, double seconds, Component* issuer = nullptr);
  TweenBuilder Rotate(Object& object, Axes target, double seconds, Component* issuer = nullptr);
  TweenBuilder Shake(Object& object, Vec3 amount, double seconds, Component* issuer = nullptr);
  TweenBuilder Fill(Object& object, float target, double seconds, Component* issuer = nullptr);

  // All tweens of one object. A paused tween keeps its progress and what is
  // left of its delay; a stopped one ends without its on-complete step.
  void Pause(const Object& object);
  void Resume(const Object& object);
  void Stop(const Object& object);
  // Only the tweens of one kind (move and path are one), without their on-complete steps.
  void Stop(const Object& object, TweenKind kind);
  bool IsTweening(const Object& object) const;
  size_t activeCount() const;
  // Tweens that will end of themselves: not looping, not paused, not done.
  size_t endingCount() const;

  // Frame phase: advances every tween to the world's game time and fires the
  // on-complete steps of those that finished, each at its own end time.
  void Advance();
  // Drops the tweens of deleted objects without completing them.
  void ForgetObject(ObjectId object);
  void Clear();

 private:
  friend class TweenBuilder;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  // On-complete steps run at their tween's end time.
  static void SetEventTime(World& world, double time);
};

}  // namespace hangar
