#include "autoplay/view.h"

#include <array>

#include "kit/draggable.h"
#include "kit/tap_button.h"
#include "platform/ray_targets.h"

namespace hangar::app::autoplay {
namespace {

constexpr float kTouchMinAlpha = 0.0f;    // a button or a thing to drag shows at any alpha above 0
constexpr float kArrowMinAlpha = 0.5f;
constexpr float kDownArrowReach = 0.5f;   // a down arrow stands this far above the place it marks
constexpr float kUpArrowReach = 0.65f;    // an up arrow stands this far below it
constexpr std::array<std::string_view, 4> kToolArrows = {"Arrow1", "Arrow2", "Arrow3", "Arrow6"};

bool InView(const CameraView& view, Vec2 point) { return view.Contains(view.WorldToScreen({point.x, point.y, 0})); }

bool LiveCollider(const Object& object) {
  const BoxCollider* box = object.collider();
  return box && box->enabled && object.ActiveInHierarchy() && !object.destroyPending();
}

bool ShowsIn(const CameraView& view, const Object& object, float minAlpha) {
  const Sprite* sprite = object.sprite();
  if (!object.ActiveInHierarchy() || object.destroyPending() || !sprite || !(sprite->color.a > minAlpha)) return false;
  const Vec3 p = object.WorldPosition();
  return InView(view, {p.x, p.y});
}

std::optional<Vec2> FingerPointAmong(const RayTargets& targets, const Object& object) {
  if (!LiveCollider(object)) return std::nullopt;
  const BoxCollider& box = *object.collider();
  const Mat4 m = object.WorldMatrix();
  const CameraView& view = targets.view();
  // The centre first, then points towards the edges of the box.
  constexpr std::array<Vec2, 9> kSpots = {Vec2{0, 0},     Vec2{-0.3f, 0},     Vec2{0.3f, 0},
                                          Vec2{0, -0.3f}, Vec2{0, 0.3f},      Vec2{-0.3f, -0.3f},
                                          Vec2{0.3f, -0.3f}, Vec2{-0.3f, 0.3f}, Vec2{0.3f, 0.3f}};
  for (const Vec2 spot : kSpots) {
    const Vec3 local{box.center.x + spot.x * box.size.x, box.center.y + spot.y * box.size.y, box.center.z};
    const Vec3 p = m.TransformPoint(local);
    const Vec2 point{p.x, p.y};
    if (!InView(view, point)) continue;
    const std::optional<RayHit> top = targets.First(view.WorldToScreen(p));
    if (top && top->object == &object) return point;
  }
  return std::nullopt;
}

}  // namespace

bool Shows(const World& world, const Object& object, float minAlpha) { return ShowsIn(world.View(), object, minAlpha); }

std::vector<const Object*> ToolArrows(const World& world) {
  std::vector<const Object*> shown;
  const CameraView view = world.View();
  for (std::string_view name : kToolArrows)
    if (const Object* arrow = world.Find(name); arrow && ShowsIn(view, *arrow, kArrowMinAlpha)) shown.push_back(arrow);
  return shown;
}

std::optional<DropHint> DropArrow(const World& world) {
  struct Kind {
    std::string_view name;
    float reach;
  };
  const CameraView view = world.View();
  for (const Kind kind : {Kind{"Arrow", -kDownArrowReach}, Kind{"Arrowup", kUpArrowReach}}) {
    const Object* arrow = world.Find(kind.name);
    if (!arrow || !ShowsIn(view, *arrow, kArrowMinAlpha)) continue;
    const Vec3 p = arrow->WorldPosition();
    return DropHint{arrow->id(), {p.x, p.y + kind.reach}};
  }
  return std::nullopt;
}

std::optional<Vec2> FingerPoint(const World& world, const Object& object) {
  return FingerPointAmong(RayTargets(world), object);
}

Vec2 WorkingEnd(const Object& object) {
  const Sprite* sprite = object.sprite();
  const Vec2 local = sprite && sprite->art && sprite->art->workingEnd ? *sprite->art->workingEnd : Vec2{};
  const Vec3 p = object.WorldMatrix().TransformPoint({local.x, local.y, 0});
  return {p.x, p.y};
}

// A live collider that shows is looked for first: it is what most objects
// lack, and cheaper to see than their components. One set of ray targets,
// taken when the first candidate needs it, serves the whole look: the scene
// does not change while the player looks.
Touchables TouchablesOf(const World& world) {
  Touchables found;
  TouchablesOf(world, found);
  return found;
}

void TouchablesOf(const World& world, Touchables& found) {
  found.buttons.clear();
  found.draggables.clear();
  const CameraView view = world.View();
  std::optional<RayTargets> targets;
  world.ForEachObject([&](const Object& object) {
    if (!LiveCollider(object) || !ShowsIn(view, object, kTouchMinAlpha)) return;
    const TapButton* button = object.Get<TapButton>();
    const Draggable* draggable = object.Get<Draggable>();
    const bool asButton = button && button->enabled(), asDraggable = draggable && draggable->enabled();
    if (!asButton && !asDraggable) return;
    if (!targets) targets.emplace(world);
    const std::optional<Vec2> at = FingerPointAmong(*targets, object);
    if (!at) return;
    if (asButton) found.buttons.push_back({object.id(), *at});
    if (asDraggable) found.draggables.push_back({object.id(), *at});
  });
}

std::vector<Touchable> Buttons(const World& world) { return TouchablesOf(world).buttons; }

std::vector<Touchable> Draggables(const World& world) { return TouchablesOf(world).draggables; }

}  // namespace hangar::app::autoplay
