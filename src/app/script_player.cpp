/*
 * Turns timed script commands into pointer and back key input for a world. BeforeFrame must run
 * ahead of each frame and AfterFrame behind it: the first queues input and sets observations
 * aside, the second emits them. A tap or a drag outlives its command as state that later calls of
 * BeforeFrame carry on.
 */
#include "app/script_player.h"

#include <algorithm>

#include "app/frame_time.h"
#include "platform/prefs.h"
#include "session/trace.h"

namespace hangar::app {
namespace {

constexpr int kMouse = 0;

Vec2 Lerp(Vec2 a, Vec2 b, double t) {
  return {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t)};
}

}  // namespace

void ScriptPlayer::BeforeFrame(World& world, double frameTime) {
  // Earlier gestures go first, so a tap's release precedes any press that falls due in this frame.
  if (releaseNext_) Release(world);
  if (drag_) {
    // A 2 s drag begun at 1 s is a quarter done at 1.5 s: from (0, 0) to (4, 2) it stands at (1,
    // 0.5). A drag of no length jumps to its end, which avoids dividing by zero.
    const double progress =
        drag_->seconds > 0 ? std::clamp((frameTime - drag_->start) / drag_->seconds, 0.0, 1.0) : 1.0;
    Move(world, Lerp(drag_->from, drag_->to, progress));
    // The drag ends without lifting the pointer; that takes a release command.
    if (progress >= 1 - kTimeSlack) drag_.reset();
  }
  while (next_ < script_.size() && script_[next_].time <= frameTime + kTimeSlack)
    Apply(world, script_[next_++]);
}

void ScriptPlayer::Apply(World& world, const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  // A new pointer command cuts off a running drag, which would otherwise keep moving the pointer.
  if (command.kind != Kind::Back && command.kind != Kind::Dump && command.kind != Kind::Pref) drag_.reset();
  switch (command.kind) {
    case Kind::Press:
      Press(world, command.point);
      break;
    case Kind::Move:
      Move(world, command.point);
      break;
    case Kind::Release:
      Release(world);
      break;
    case Kind::Tap:
      Press(world, command.point);
      releaseNext_ = true;
      break;
    case Kind::Drag:
      Press(world, command.point);
      drag_ = Drag{command.time, command.seconds, command.point, command.end};
      break;
    case Kind::Back:
      world.device().backKeyReleased = true;
      break;
    case Kind::Dump:
    case Kind::Pref:
      // Points into script_, which must stay unchanged until AfterFrame has read it.
      observations_.push_back(&command);
      break;
  }
}

void ScriptPlayer::Press(World& world, Vec2 point) {
  world.input().Press(kMouse, world.WorldToScreen({point.x, point.y, 0}), point);
}

void ScriptPlayer::Move(World& world, Vec2 point) {
  world.input().Move(kMouse, world.WorldToScreen({point.x, point.y, 0}), point);
}

void ScriptPlayer::Release(World& world) {
  // Cleared here so that an explicit release also settles a tap's pending one.
  releaseNext_ = false;
  world.input().Release(kMouse);
}

void ScriptPlayer::AfterFrame(World& world) {
  for (const ScriptCommand* command : observations_) {
    if (command->kind == ScriptCommand::Kind::Dump) {
      world.Emit(EventKind::Dump, DumpObject(world, command->name));
    } else {
      const int32_t value = world.prefs() ? world.prefs()->GetInt(command->name) : 0;
      world.Emit(EventKind::Pref, command->name + " " + std::to_string(value));
    }
  }
  observations_.clear();
}

}  // namespace hangar::app
