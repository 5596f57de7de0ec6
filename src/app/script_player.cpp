#include "app/script_player.h"

#include <algorithm>

#include "platform/prefs.h"

namespace hangar::app {
namespace {

constexpr int kMouse = 0;
// Game time adds up 1/fps each frame; a command at T belongs to the frame whose time is T up to rounding.
constexpr double kTimeSlack = 1e-9;

Vec2 Lerp(Vec2 a, Vec2 b, double t) {
  return {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t)};
}

std::string PointText(Vec2 point) { return FormatNumber(point.x) + " " + FormatNumber(point.y); }

}  // namespace

void ScriptPlayer::BeforeFrame(World& world, double frameTime) {
  if (releaseNext_) Release(world, frameTime);
  if (drag_) {
    const double progress =
        drag_->seconds > 0 ? std::clamp((frameTime - drag_->start) / drag_->seconds, 0.0, 1.0) : 1.0;
    Move(world, Lerp(drag_->from, drag_->to, progress), frameTime);
    if (progress >= 1 - kTimeSlack) drag_.reset();
  }
  while (next_ < script_.size() && script_[next_].time <= frameTime + kTimeSlack)
    Apply(world, script_[next_++], frameTime);
}

void ScriptPlayer::Apply(World& world, const ScriptCommand& command, double frameTime) {
  using Kind = ScriptCommand::Kind;
  if (command.kind != Kind::Back && command.kind != Kind::Dump && command.kind != Kind::Pref) drag_.reset();
  switch (command.kind) {
    case Kind::Press:
      Press(world, command.point, frameTime);
      break;
    case Kind::Move:
      Move(world, command.point, frameTime);
      break;
    case Kind::Release:
      Release(world, frameTime);
      break;
    case Kind::Tap:
      Press(world, command.point, frameTime);
      releaseNext_ = true;
      break;
    case Kind::Drag:
      Press(world, command.point, frameTime);
      drag_ = Drag{command.time, command.seconds, command.point, command.end};
      break;
    case Kind::Back:
      world.device().backKeyReleased = true;
      printer_.Trace(frameTime, "input", "back");
      break;
    case Kind::Dump:
    case Kind::Pref:
      observations_.push_back(&command);
      break;
  }
}

void ScriptPlayer::Press(World& world, Vec2 point, double frameTime) {
  world.input().Press(kMouse, world.WorldToScreen({point.x, point.y, 0}));
  printer_.Trace(frameTime, "input", "press " + PointText(point));
}

void ScriptPlayer::Move(World& world, Vec2 point, double frameTime) {
  world.input().Move(kMouse, world.WorldToScreen({point.x, point.y, 0}));
  printer_.Trace(frameTime, "input", "move " + PointText(point));
}

void ScriptPlayer::Release(World& world, double frameTime) {
  releaseNext_ = false;
  world.input().Release(kMouse);
  printer_.Trace(frameTime, "input", "release");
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
