#include "autoplay/view.h"

#include <array>

#include "kit/draggable.h"
#include "kit/tap_button.h"

namespace hangar::app::autoplay {
namespace {

constexpr float kButtonMinAlpha = 0.0f;   // a button shows at any alpha above 0
constexpr float kArrowMinAlpha = 0.5f;
constexpr float kDownArrowReach = 0.5f;   // a down arrow stands this far above the place it marks
constexpr float kUpArrowReach = 0.65f;    // an up arrow stands this far below it
constexpr std::array<std::string_view, 4> kToolArrows = {"Arrow1", "Arrow2", "Arrow3", "Arrow6"};

bool InView(const World& world, Vec2 point) { return world.ScreenInViewport(world.WorldToScreen({point.x, point.y, 0})); }

bool LiveCollider(const Object& object) {
  const BoxCollider* box = object.collider();
  return box && box->enabled && object.ActiveInHierarchy() && !object.destroyPending();
}

}  // namespace

bool Shows(const World& world, const Object& object, float minAlpha) {
  const Sprite* sprite = object.sprite();
  return object.ActiveInHierarchy() && !object.destroyPending() && sprite && sprite->color.a > minAlpha &&
         InView(world, {object.WorldPosition().x, object.WorldPosition().y});
}

std::vector<const Object*> ToolArrows(const World& world) {
  std::vector<const Object*> shown;
  for (std::string_view name : kToolArrows)
    if (const Object* arrow = world.Find(name); arrow && Shows(world, *arrow, kArrowMinAlpha)) shown.push_back(arrow);
  return shown;
}

std::optional<DropHint> DropArrow(const World& world) {
  struct Kind {
    std::string_view name;
    float reach;
  };
  for (const Kind kind : {Kind{"Arrow", -kDownArrowReach}, Kind{"Arrowup", kUpArrowReach}}) {
    const Object* arrow = world.Find(kind.name);
    if (!arrow || !Shows(world, *arrow, kArrowMinAlpha)) continue;
    const Vec3 p = arrow->WorldPosition();
    return DropHint{arrow->id(), {p.x, p.y + kind.reach}};
  }
  return std::nullopt;
}

std::optional<Vec2> FingerPoint(const World& world, const Object& object) {
  if (!LiveCollider(object)) return std::nullopt;
  const BoxCollider& box = *object.collider();
  const Mat4 m = object.WorldMatrix();
  // The centre first, then points towards the edges of the box.
  constexpr std::array<Vec2, 9> kSpots = {Vec2{0, 0},     Vec2{-0.3f, 0},     Vec2{0.3f, 0},
                                          Vec2{0, -0.3f}, Vec2{0, 0.3f},      Vec2{-0.3f, -0.3f},
                                          Vec2{0.3f, -0.3f}, Vec2{-0.3f, 0.3f}, Vec2{0.3f, 0.3f}};
  for (const Vec2 spot : kSpots) {
    const Vec3 local{box.center.x + spot.x * box.size.x, box.center.y + spot.y * box.size.y, box.center.z};
    const Vec3 p = m.TransformPoint(local);
    const Vec2 point{p.x, p.y};
    if (!InView(world, point)) continue;
    const std::optional<RayHit> top = world.Raycast(world.WorldToScreen(p));
    if (top && top->object == &object) return point;
  }
  return std::nullopt;
}

Vec2 WorkingEnd(const Object& object) {
  const Sprite* sprite = object.sprite();
  const Vec2 local = sprite && sprite->art && sprite->art->workingEnd ? *sprite->art->workingEnd : Vec2{};
  const Vec3 p = object.WorldMatrix().TransformPoint({local.x, local.y, 0});
  return {p.x, p.y};
}

// A live collider is looked for first: it is what most objects lack, and the cheapest to see.
Touchables TouchablesOf(const World& world) {
  Touchables found;
  for (Object* object : world.Objects()) {
    if (!LiveCollider(*object)) continue;
    const TapButton* button = object->Get<TapButton>();
    if (button && button->enabled() && Shows(world, *object, kButtonMinAlpha))
      if (auto at = FingerPoint(world, *object)) found.buttons.push_back({object->id(), *at});
    const Draggable* draggable = object->Get<Draggable>();
    if (draggable && draggable->enabled() && Shows(world, *object, 0))
      if (auto at = FingerPoint(world, *object)) found.draggables.push_back({object->id(), *at});
  }
  return found;
}

std::vector<Touchable> Buttons(const World& world) { return TouchablesOf(world).buttons; }

std::vector<Touchable> Draggables(const World& world) { return TouchablesOf(world).draggables; }

}  // namespace hangar::app::autoplay
