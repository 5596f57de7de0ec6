// Screen <-> world conversion through the main camera, and ray casts against box colliders.
#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace hangar {

namespace {
constexpr float kDefaultHalfHeight = 5, kDefaultAspect = 16.0f / 9.0f, kDefaultCameraZ = -10;

struct View {
  Vec3 position{0, 0, kDefaultCameraZ};
  float halfHeight = kDefaultHalfHeight, aspect = kDefaultAspect;
};

View ViewOf(const World& world) {
  View v;
  if (Object* cam = world.MainCamera()) {
    v.position = cam->WorldPosition();
    v.halfHeight = cam->camera()->halfHeight;
    v.aspect = cam->camera()->aspect;
  }
  return v;
}
}  // namespace

Vec3 World::ScreenToWorld(Vec2 screen, float depth) const {
  const View v = ViewOf(*this);
  const Screen::Rect r = screen_.Viewport(v.aspect);
  const float nx = (screen.x - r.x) / r.w * 2 - 1;
  const float ny = 1 - (screen.y - r.y) / r.h * 2;
  return {v.position.x + nx * v.halfHeight * v.aspect, v.position.y + ny * v.halfHeight, v.position.z + depth};
}

Vec3 World::PointerWorldPoint(const PointerEvent& event, float depth) const {
  Vec3 point = ScreenToWorld(event.screen, depth);
  if (event.world) {
    point.x = event.world->x;
    point.y = event.world->y;
  }
  return point;
}

Vec2 World::WorldToScreen(Vec3 world) const {
  const View v = ViewOf(*this);
  const Screen::Rect r = screen_.Viewport(v.aspect);
  const float nx = (world.x - v.position.x) / (v.halfHeight * v.aspect);
  const float ny = (world.y - v.position.y) / v.halfHeight;
  return {r.x + (nx + 1) / 2 * r.w, r.y + (1 - ny) / 2 * r.h};
}

bool World::ScreenInViewport(Vec2 screen) const {
  const Screen::Rect r = screen_.Viewport(ViewOf(*this).aspect);
  return screen.x >= r.x && screen.x < r.x + r.w && screen.y >= r.y && screen.y < r.y + r.h;
}

namespace {

// Where the ray from the camera through `point` meets the object's collider, if it does
// within `maxDistance`: the distance from the camera to the near side of its bounds.
std::optional<float> HitDistance(const Object& o, Vec3 point, float maxDistance) {
  const BoxCollider* box = o.collider();
  if (o.destroyPending() || !box || !box->enabled || !o.ActiveInHierarchy()) return std::nullopt;
  const Mat4 m = o.WorldMatrix();
  const Vec3 center = m.TransformPoint(box->center);
  // Axis-aligned bounds of the turned and scaled box.
  Vec3 extent;
  for (int axis = 0; axis < 3; ++axis) {
    const Vec3 col = m.Column(axis);
    const float half = (axis == 0 ? box->size.x : axis == 1 ? box->size.y : box->size.z) / 2;
    extent.x += std::fabs(col.x) * half;
    extent.y += std::fabs(col.y) * half;
    extent.z += std::fabs(col.z) * half;
  }
  if (point.x < center.x - extent.x || point.x > center.x + extent.x || point.y < center.y - extent.y ||
      point.y > center.y + extent.y)
    return std::nullopt;
  const float cameraZ = point.z;
  if (center.z + extent.z < cameraZ) return std::nullopt;  // wholly behind the camera
  const float distance = std::max(0.0f, center.z - extent.z - cameraZ);
  if (distance > maxDistance) return std::nullopt;
  return distance;
}

// Nearer first, then the higher sorting order, then the later created.
bool HitsFirst(const RayHit& a, const RayHit& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  const int oa = a.object->sprite() ? a.object->sprite()->sortingOrder : 0;
  const int ob = b.object->sprite() ? b.object->sprite()->sortingOrder : 0;
  if (oa != ob) return oa > ob;
  return a.object->id() > b.object->id();
}

}  // namespace

std::vector<RayHit> World::RaycastAll(Vec2 screen, float maxDistance) const {
  std::vector<RayHit> hits;
  if (!ScreenInViewport(screen)) return hits;  // the letterbox bands hit nothing
  const Vec3 point = ScreenToWorld(screen);
  for (ObjectId id : creationOrder_)
    if (Object* o = Get(id))
      if (const std::optional<float> distance = HitDistance(*o, point, maxDistance)) hits.push_back({o, *distance});
  std::stable_sort(hits.begin(), hits.end(), HitsFirst);
  return hits;
}

// The first of RaycastAll's hits, found without gathering and sorting them all.
std::optional<RayHit> World::Raycast(Vec2 screen, float maxDistance) const {
  if (!ScreenInViewport(screen)) return std::nullopt;
  const Vec3 point = ScreenToWorld(screen);
  std::optional<RayHit> first;
  for (ObjectId id : creationOrder_)
    if (Object* o = Get(id))
      if (const std::optional<float> distance = HitDistance(*o, point, maxDistance))
        if (const RayHit hit{o, *distance}; !first || HitsFirst(hit, *first)) first = hit;
  return first;
}

}  // namespace hangar
