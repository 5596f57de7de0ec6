/*
 * Plays a station through a GameHarness, finding objects by name and moving the harness's finger.
 * A carry presses the object, reads the drop hint that shows while it is held, drags there and
 * releases. The waits run the harness's frames and look at the scene or the event log after each
 * one.
 */
#include "support/scene_play.h"

#include <stdexcept>

#include "app/lint_stations.h"
#include "kit/draggable.h"
#include "platform/world.h"

namespace hangar {

namespace {
constexpr float kUpArrowMarks = 0.65f;   // an up drop hint arrow stands this far below its place
}  // namespace

Object& ScenePlay::Named(const std::string& name) {
  Object* o = game_.world().Find(name);
  if (!o) throw std::runtime_error("no object " + name);
  return *o;
}

Color ScenePlay::SpriteColor(const std::string& name) { return Named(name).sprite()->color; }

Vec2 ScenePlay::WorldAt(const std::string& name) {
  const Vec3 p = Named(name).WorldPosition();
  return {p.x, p.y};
}

bool ScenePlay::Exists(const std::string& name) {
  const Object* o = game_.world().Find(name);
  return o && !o->destroyPending();
}

void ScenePlay::RunTo(double t) {
  while (game_.world().gameTime() < t - GameHarness::kFrame / 2) game_.finger().RunFrames(1);
}

bool ScenePlay::WaitForTool(const std::string& arrow, const std::string& object, double limitSeconds) {
  return game_.RunUntil(
      [&] {
        const Object* o = game_.world().Find(object);
        // A missing object just keeps the wait going, while a missing arrow throws. The tween
        // check holds back until the tool has stopped flying in, so that a press finds it at rest.
        return AlphaOf(arrow) == 1 && o && o->Get<Draggable>() != nullptr && !game_.world().tweens().IsTweening(*o);
      },
      limitSeconds);
}

std::optional<Vec2> ScenePlay::DropHintPlace() {
  if (AlphaOf("Arrow") == 1) return Vec2{WorldAt("Arrow").x, WorldAt("Arrow").y - app::kArrowTipReach};
  // Find comes first because AlphaOf throws in scenes that have no "Arrowup".
  if (game_.world().Find("Arrowup") && AlphaOf("Arrowup") == 1)
    return Vec2{WorldAt("Arrowup").x, WorldAt("Arrowup").y + kUpArrowMarks};
  return std::nullopt;
}

void ScenePlay::CarryToDropHint(const std::string& name, Vec2 grab) {
  PointerDriver& finger = game_.finger();
  finger.Press(WorldAt(name) + grab);
  const std::optional<Vec2> place = DropHintPlace();
  // The grab is added again so that the object, not the finger, lands on the place: with grab
  // (0.1, 0) and place (3, 1) the finger ends at (3.1, 1). If no hint shows, the object is let go
  // where it was pressed.
  if (place) finger.DragTo(*place + grab, 0.3);
  finger.Release();
}

void ScenePlay::HoldExactlyAt(Draggable& tool, Vec2 target) {
  tool.offset = {};
  game_.finger().MoveTo(target);
}

std::optional<double> ScenePlay::WaitForLog(const std::string& text, double limitSeconds) {
  if (!game_.RunUntil([&] { return game_.events().First(EventKind::Log, text).has_value(); }, limitSeconds))
    return std::nullopt;
  // Gives the time the line was recorded, which may lie before this call.
  return game_.events().First(EventKind::Log, text)->time;
}

}  // namespace hangar
