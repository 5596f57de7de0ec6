/*
 * Looks up scene objects by name, reads their colour and place, and runs frames until a condition
 * holds.
 */
#include "support/scene_objects.h"

#include <stdexcept>

#include "app/lint_stations.h"
#include "platform/world.h"
#include "support/pointer_driver.h"

namespace hangar {

Object& Named(World& world, const std::string& name) {
  Object* o = world.Find(name);
  if (!o) throw std::runtime_error("no object " + name);
  return *o;
}

bool Exists(World& world, const std::string& name) {
  const Object* o = world.Find(name);
  // An object marked for deletion can still be found by name, so the mark is checked too.
  return o && !o->destroyPending();
}

float AlphaOf(World& world, const std::string& name) { return Named(world, name).sprite()->color.a; }

Vec2 WorldAt(World& world, const std::string& name) {
  const Vec3 p = Named(world, name).WorldPosition();
  return {p.x, p.y};
}

Vec2 TouchPoint(World& world, const std::string& name) {
  Object& o = Named(world, name);
  // The collider's centre is in the object's own space; the matrix brings it into the world, with
  // scale and rotation. The object must have a collider.
  const Vec3 p = o.WorldMatrix().TransformPoint(o.collider()->center);
  return {p.x, p.y};
}

Vec2 DropHintTip(World& world) { return WorldAt(world, "Arrow") - Vec2{0, app::kArrowTipReach}; }

bool RunFramesUntil(World& world, const std::function<bool()>& done, double limitSeconds) {
  const double end = world.gameTime() + limitSeconds;
  while (world.gameTime() < end) {
    world.Frame(PointerDriver::kFrameTime);
    // Checked only after a frame, so a condition that already holds still costs one.
    if (done()) return true;
  }
  return false;
}

}  // namespace hangar
