#pragma once
// The live box colliders of a scene and its camera view, taken at one moment,
// for ray casts from screen points. Many casts against a scene that does not
// change in between (a look over the whole screen) work out each collider's
// bounds once; the world's own single casts work them out as they go.
#include <optional>
#include <vector>

#include "platform/world.h"

namespace hangar {

class RayTargets {
 public:
  RayTargets() = default;
  explicit RayTargets(const World& world) { Take(world, world.View()); }
  // Takes the scene's colliders afresh, seen through `view` (the world's
  // view now), keeping the storage of the last ones.
  void Take(const World& world, const CameraView& view);

  const CameraView& view() const { return view_; }
  // Colliders under a screen point, nearest first (then higher sorting order, then latest created).
  std::vector<RayHit> All(Vec2 screen, float maxDistance = 1e8f) const;
  // The first of All's hits, found without gathering and sorting them all.
  std::optional<RayHit> First(Vec2 screen, float maxDistance = 1e8f) const;

  // A live collider's axis-aligned world bounds.
  struct Box {
    Object* object;
    Vec3 center, extent;
  };
  // None when the object's collider is missing, switched off, or on an object inactive or being deleted.
  static std::optional<Box> BoxOf(Object& object);
  // Where the ray from the camera through `point` meets the box, if it does
  // within `maxDistance`: the distance from the camera to the near side of its bounds.
  static std::optional<float> HitDistance(const Box& box, Vec3 point, float maxDistance);

 private:
  CameraView view_;
  std::vector<Box> boxes_;   // in creation order
};

}  // namespace hangar
