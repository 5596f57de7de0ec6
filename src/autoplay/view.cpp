#include "autoplay/view.h"

#include <array>

#include "kit/draggable.h"
#include "kit/tap_button.h"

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
  Eyes eyes;
  eyes.Look(world);
  std::vector<const Object*> shown;
  eyes.ToolArrows(world, shown);
  return shown;
}

std::optional<DropHint> DropArrow(const World& world) {
  Eyes eyes;
  eyes.Look(world);
  return eyes.DropArrow(world);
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

Touchables TouchablesOf(const World& world) {
  Eyes eyes;
  eyes.Look(world);
  Touchables found;
  eyes.TouchablesOf(world, found);
  return found;
}

std::vector<Touchable> Buttons(const World& world) { return TouchablesOf(world).buttons; }

std::vector<Touchable> Draggables(const World& world) { return TouchablesOf(world).draggables; }

// ---------------------------------------------------------------- named objects

const Object* NamedObject::Find(const World& world) {
  if (world_ == &world) {
    if (id_) {
      if (const Object* o = world.Get(id_); o && o->name() == name_) return o;
    } else if (created_ == world.objectsCreated()) {
      return nullptr;
    }
  }
  world_ = &world;
  created_ = world.objectsCreated();
  const Object* o = world.Find(name_);
  id_ = o ? o->id() : 0;
  return o;
}

// ---------------------------------------------------------------- eyes

Eyes::Eyes()
    : toolArrows_(kToolArrows.begin(), kToolArrows.end()),
      dropArrows_{{NamedObject("Arrow"), -kDownArrowReach}, {NamedObject("Arrowup"), kUpArrowReach}} {}

void Eyes::Look(const World& world) { view_ = world.View(); }

void Eyes::ToolArrows(const World& world, std::vector<const Object*>& shown) {
  shown.clear();
  for (NamedObject& name : toolArrows_)
    if (const Object* arrow = name.Find(world); arrow && ShowsIn(view_, *arrow, kArrowMinAlpha)) shown.push_back(arrow);
}

std::optional<DropHint> Eyes::DropArrow(const World& world) {
  for (DropArrowKind& kind : dropArrows_) {
    const Object* arrow = kind.arrow.Find(world);
    if (!arrow || !ShowsIn(view_, *arrow, kArrowMinAlpha)) continue;
    const Vec3 p = arrow->WorldPosition();
    return DropHint{arrow->id(), {p.x, p.y + kind.reach}};
  }
  return std::nullopt;
}

uint8_t Eyes::KindOf(const Component& component) {
  auto [known, fresh] = kinds_.try_emplace(&component.info(), 0);
  if (fresh)
    known->second = static_cast<uint8_t>((dynamic_cast<const TapButton*>(&component) ? kButton : 0) |
                                         (dynamic_cast<const Draggable*>(&component) ? kDraggable : 0));
  return known->second;
}

// A live collider that shows is looked for first: it is what most objects
// lack (the world lists those that have one), and cheaper to see than their
// components. One set of ray targets,
// taken when the first candidate needs it, serves the whole look: the scene
// does not change while the player looks.
void Eyes::TouchablesOf(const World& world, Touchables& found) {
  found.buttons.clear();
  found.draggables.clear();
  bool targetsTaken = false;
  world.ForEachWithCollider([&](const Object& object) {
    if (!LiveCollider(object) || !ShowsIn(view_, object, kTouchMinAlpha)) return;
    // The first tap button and the first thing to drag among the components not being removed, as Object::Get.
    const Component* button = nullptr;
    const Component* draggable = nullptr;
    for (const auto& c : object.components()) {
      if (c->removalPending()) continue;
      const uint8_t kind = KindOf(*c);
      if (!button && (kind & kButton)) button = c.get();
      if (!draggable && (kind & kDraggable)) draggable = c.get();
    }
    const bool asButton = button && button->enabled(), asDraggable = draggable && draggable->enabled();
    if (!asButton && !asDraggable) return;
    if (!targetsTaken) {
      targets_.Take(world, view_);
      targetsTaken = true;
    }
    const std::optional<Vec2> at = FingerPointAmong(targets_, object);
    if (!at) return;
    if (asButton) found.buttons.push_back({object.id(), *at});
    if (asDraggable) found.draggables.push_back({object.id(), *at});
  });
}

}  // namespace hangar::app::autoplay
