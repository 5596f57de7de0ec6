// Screen <-> world conversion through the main camera, and ray casts against box colliders.
#include <algorithm>
#include <cmath>

#include "platform/ray_targets.h"
#include "platform/world.h"

namespace hangar {

namespace {
// Turns screen points into world points and back, and finds the box colliders under a screen
// point. World::View builds a CameraView from the main camera, or from these defaults when there
// is none, and fits a viewport to its aspect. A cast turns the screen point into a world point,
// keeps the boxes whose x/y bounds hold it and orders them by depth. World's own casts work the
// boxes out on the fly, while RayTargets casts against the view and boxes stored by its last Take.
constexpr float kDefaultHalfHeight = 5, kDefaultAspect = 16.0f / 9.0f, kDefaultCameraZ = -10;
}  // namespace

CameraView World::View() const {
  CameraView v{{0, 0, kDefaultCameraZ}, kDefaultHalfHeight, kDefaultAspect};
  if (Object* cam = MainCamera()) {
    v.position = cam->WorldPosition();
    v.halfHeight = cam->camera()->halfHeight;
    v.aspect = cam->camera()->aspect;
  }
  // Comes last because the viewport depends on the aspect, which the camera may just have
  // replaced.
  v.viewport = screen_.Viewport(v.aspect);
  return v;
}

// nx and ny run from -1 to 1 across the viewport, and y is flipped because screen y grows
// downwards. In a 1600x900 viewport at 0,0 with half height 5 and aspect 16/9, screen (1200, 225)
// gives nx = ny = 0.5, a point 4.44 right of and 2.5 above the camera. Depth changes z alone.
Vec3 CameraView::ScreenToWorld(Vec2 screen, float depth) const {
  const Screen::Rect& r = viewport;
  const float nx = (screen.x - r.x) / r.w * 2 - 1;
  const float ny = 1 - (screen.y - r.y) / r.h * 2;
  return {position.x + nx * halfHeight * aspect, position.y + ny * halfHeight, position.z + depth};
}

// Undoes ScreenToWorld for x and y. World z plays no part, so points at different depths share a
// screen position.
Vec2 CameraView::WorldToScreen(Vec3 world) const {
  const Screen::Rect& r = viewport;
  const float nx = (world.x - position.x) / (halfHeight * aspect);
  const float ny = (world.y - position.y) / halfHeight;
  return {r.x + (nx + 1) / 2 * r.w, r.y + (1 - ny) / 2 * r.h};
}

// The left and top edges belong to the viewport, the right and bottom ones do not.
bool CameraView::Contains(Vec2 screen) const {
  const Screen::Rect& r = viewport;
  return screen.x >= r.x && screen.x < r.x + r.w && screen.y >= r.y && screen.y < r.y + r.h;
}

Vec3 World::ScreenToWorld(Vec2 screen, float depth) const { return View().ScreenToWorld(screen, depth); }

Vec3 World::PointerWorldPoint(const PointerEvent& event, float depth) const {
  Vec3 point = ScreenToWorld(event.screen, depth);
  // An event that carries its own world point overrides x and y; z still comes from depth.
  if (event.world) {
    point.x = event.world->x;
    point.y = event.world->y;
  }
  return point;
}

Vec2 World::WorldToScreen(Vec3 world) const { return View().WorldToScreen(world); }

bool World::ScreenInViewport(Vec2 screen) const { return View().Contains(screen); }

// ---------------------------------------------------------------- ray targets

std::optional<RayTargets::Box> RayTargets::BoxOf(Object& o) {
  const BoxCollider* box = o.collider();
  if (o.destroyPending() || !box || !box->enabled || !o.ActiveInHierarchy()) return std::nullopt;
  const Mat4 m = o.WorldMatrix();
  // Axis-aligned bounds of the turned and scaled box.
  Box b{&o, m.TransformPoint(box->center), {}};
  // Each matrix column shows where one local axis ends up. Adding the absolute parts, scaled by
  // the half size, gives the enclosing upright box: 4 by 2 turned by 45 degrees has extent.x =
  // 0.707 * 2 + 0.707 * 1 = 2.12. Without fabs, negative parts would shrink it.
  for (int axis = 0; axis < 3; ++axis) {
    const Vec3 col = m.Column(axis);
    const float half = (axis == 0 ? box->size.x : axis == 1 ? box->size.y : box->size.z) / 2;
    b.extent.x += std::fabs(col.x) * half;
    b.extent.y += std::fabs(col.y) * half;
    b.extent.z += std::fabs(col.z) * half;
  }
  return b;
}

// The ray starts at point and runs along +z, so x and y need just one bounds test, edges included.
std::optional<float> RayTargets::HitDistance(const Box& box, Vec3 point, float maxDistance) {
  const Vec3 center = box.center, extent = box.extent;
  if (point.x < center.x - extent.x || point.x > center.x + extent.x || point.y < center.y - extent.y ||
      point.y > center.y + extent.y)
    return std::nullopt;
  const float cameraZ = point.z;
  if (center.z + extent.z < cameraZ) return std::nullopt;  // wholly behind the camera
  // Measures to the near face: a camera at z -10 and a box from -0.5 to 0.5 give 9.5. A camera
  // inside the box gets 0 instead of a negative distance.
  const float distance = std::max(0.0f, center.z - extent.z - cameraZ);
  if (distance > maxDistance) return std::nullopt;
  return distance;
}

namespace {

// Nearer first, then the higher sorting order, then the later created.
bool HitsFirst(const RayHit& a, const RayHit& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  const int oa = a.object->sprite() ? a.object->sprite()->sortingOrder : 0;
  const int ob = b.object->sprite() ? b.object->sprite()->sortingOrder : 0;
  if (oa != ob) return oa > ob;
  return a.object->id() > b.object->id();
}

// The casts, against the boxes that each(visit) hands to visit one by one.
template <class EachBox>
std::vector<RayHit> AllHits(const CameraView& view, Vec2 screen, float maxDistance, const EachBox& each) {
  std::vector<RayHit> hits;
  if (!view.Contains(screen)) return hits;  // the letterbox bands hit nothing
  const Vec3 point = view.ScreenToWorld(screen);
  each([&](const RayTargets::Box& box) {
    if (const std::optional<float> distance = RayTargets::HitDistance(box, point, maxDistance))
      hits.push_back({box.object, *distance});
  });
  std::stable_sort(hits.begin(), hits.end(), HitsFirst);
  return hits;
}

// Keeps the best hit in one pass, without a list or a sort. It ranks with HitsFirst as AllHits
// does, so both agree on the front hit.
template <class EachBox>
std::optional<RayHit> FirstHit(const CameraView& view, Vec2 screen, float maxDistance, const EachBox& each) {
  if (!view.Contains(screen)) return std::nullopt;
  const Vec3 point = view.ScreenToWorld(screen);
  std::optional<RayHit> first;
  each([&](const RayTargets::Box& box) {
    if (const std::optional<float> distance = RayTargets::HitDistance(box, point, maxDistance))
      if (const RayHit hit{box.object, *distance}; !first || HitsFirst(hit, *first)) first = hit;
  });
  return first;
}

// The world's live boxes, worked out as they are handed over.
auto LiveBoxes(const World& world) {
  return [&world](const auto& visit) {
    world.ForEachWithCollider([&](Object& o) {
      if (const std::optional<RayTargets::Box> box = RayTargets::BoxOf(o)) visit(*box);
    });
  };
}

}  // namespace

// Later casts answer as of this call: moves and new objects go unnoticed until the next Take. The
// boxes hold plain object pointers, so the objects must outlive the casts.
void RayTargets::Take(const World& world, const CameraView& view) {
  view_ = view;
  boxes_.clear();
  LiveBoxes(world)([this](const Box& box) { boxes_.push_back(box); });
}

std::vector<RayHit> RayTargets::All(Vec2 screen, float maxDistance) const {
  return AllHits(view_, screen, maxDistance, [this](const auto& visit) {
    for (const Box& box : boxes_) visit(box);
  });
}

std::optional<RayHit> RayTargets::First(Vec2 screen, float maxDistance) const {
  return FirstHit(view_, screen, maxDistance, [this](const auto& visit) {
    for (const Box& box : boxes_) visit(box);
  });
}

// A single cast works each box out as it goes, without keeping them.
std::vector<RayHit> World::RaycastAll(Vec2 screen, float maxDistance) const {
  return AllHits(View(), screen, maxDistance, LiveBoxes(*this));
}

std::optional<RayHit> World::Raycast(Vec2 screen, float maxDistance) const {
  return FirstHit(View(), screen, maxDistance, LiveBoxes(*this));
}

}  // namespace hangar
