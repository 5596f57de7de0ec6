/*
 * Runs a drag tool that acts only when its object's name matches the traits. Start stores the
 * matched number in `actsOn_`, and the press, drag and release handlers do nothing while that is
 * empty. A press pauses the tweens, raises the sorting order and places the drop hint arrow. Each
 * drag tests the zones in order, and the first that holds goes through Succeed to Finish, which
 * calls the station's step.
 */
#include "kit/work_tool.h"

#include "kit/uses.h"

namespace hangar {

namespace {

// Builds each full name of the range and compares it whole: with "balti" 1..6, "balti3" gives 3
// and "balti7" gives none. A fixed name gives 0, which still counts as a match because callers
// test for presence and not for the value.
std::optional<int> Match(const NameTest& test, const std::string& name) {
  if (const auto* fixed = std::get_if<NameIs>(&test)) return name == fixed->name ? std::optional<int>(0) : std::nullopt;
  const auto& range = std::get<NameRange>(test);
  for (int k = range.first; k <= range.last; ++k)
    if (name == Numbered(range.prefix, k)) return k;
  return std::nullopt;
}

// The objects the tool acts on, which carry it.
NameUse UseOf(const NameTest& test) {
  if (const auto* fixed = std::get_if<NameIs>(&test)) return uses::Dragged(fixed->name);
  const auto& range = std::get<NameRange>(test);
  return uses::Dragged(range.prefix, range.first, range.last);
}

}  // namespace

std::optional<Vec2> DropArrowPoint(const DropArrow& arrow, int counterValue, const LocalPositionOf& localPositionOf) {
  auto over = [&localPositionOf](const std::string& name, float dy) -> std::optional<Vec2> {
    const std::optional<Vec3> x = localPositionOf(name);
    if (!x) return std::nullopt;
    return Vec2{x->x, x->y + dy};
  };
  if (const auto* fixed = std::get_if<ArrowAt>(&arrow)) return Vec2{fixed->x, fixed->y};
  if (const auto* named = std::get_if<ArrowOver>(&arrow)) return over(named->name, kDropArrowAbove);
  if (const auto* counted = std::get_if<ArrowOverCounted>(&arrow))
    return over(Numbered(counted->prefix, counterValue), counted->dy);
  // Only ArrowFrom gets this far; its point needs a World, which this function is not given, so
  // PlaceDropArrow calls it directly.
  return std::nullopt;
}

std::vector<NameUse> WorkToolTraits::Uses() const {
  std::vector<NameUse> uses{UseOf(acts_on), uses::Sound("click"),
                            uses::Sprite(std::string(ArrowObjectName(press_arrow))), uses::Object(script)};
  if (!tool_arrow.empty()) uses.push_back(uses::Sprite(tool_arrow));
  // ArrowAt and ArrowFrom carry no object name, so they add nothing to the list.
  if (const auto* over = std::get_if<ArrowOver>(&drop_arrow)) uses.push_back(uses::Object(over->name));
  if (const auto* counted = std::get_if<ArrowOverCounted>(&drop_arrow))
    uses.push_back(uses::Object(counted->prefix, counted->first, counted->last));
  uses.insert(uses.end(), extra_uses.begin(), extra_uses.end());
  return uses;
}

WorkTool::WorkTool(const WorkToolTraits& traits)
    : DragTool({traits.script, traits.tool_arrow, traits.arrows_cleared}), traits_(traits) {}

void WorkTool::Start() {
  value1 = 0.1f;
  DragTool::Start();
  // The name is matched once, here; renaming the object later leaves `actsOn_` as it was.
  actsOn_ = Match(traits_.acts_on, object().name());
}

void WorkTool::Pressed() {
  if (!actsOn_) return;
  PauseTweens();
  SetSortingOrder(traits_.held_order);
  PlaySound("click");
  HideToolArrow();
  OnPressed();
  PlaceDropArrow();
}

void WorkTool::PlaceDropArrow() {
  const auto* counted = std::get_if<ArrowOverCounted>(&traits_.drop_arrow);
  const auto* computed = std::get_if<ArrowFrom>(&traits_.drop_arrow);
  // The counter is read at the press, so the arrow goes to the object numbered at that moment. The
  // 0 passed for other kinds of arrow is not used.
  const std::optional<Vec2> at =
      computed ? computed->point(world())
               : DropArrowPoint(traits_.drop_arrow, counted ? counted->counter(world()) : 0,
                                [this](const std::string& name) -> std::optional<Vec3> {
                                  const Object* x = Find(name);
                                  return x ? std::optional<Vec3>(x->localPosition()) : std::nullopt;
                                });
  if (!at) return;
  if (traits_.press_arrow == HintArrow::Up) {
    UpArrow(at->x, at->y);
  } else {
    downArrow(at->x, at->y);
  }
}

void WorkTool::Dragged() {
  if (actsOn_) DropTest();
}

void WorkTool::DropTest() {
  if (const DropZone* zone = HeldZone()) Succeed(*zone);
}

const DropZone* WorkTool::HeldZone() const {
  // Where zones overlap, their order in the traits decides. The pointer returned leads into the
  // traits, which is one reason they must outlive the tool.
  for (const DropZone& zone : traits_.zones)
    if (Holds(zone)) return &zone;
  return nullptr;
}

bool WorkTool::Holds(const DropZone& zone) const {
  // The counter is read again on each test, so zones over the same place can take turns as it
  // changes.
  if (zone.when && zone.when->counter(world()) != zone.when->value) return false;
  return zone.rect.StrictlyContains(object().WorldPosition());
}

void WorkTool::Succeed(const DropZone& zone) {
  if (const auto* fixed = std::get_if<std::string>(&zone.log)) {
    Log(*fixed);
  } else {
    const auto& numbered = std::get<NumberedLog>(zone.log);
    // Needs a match in `actsOn_`, which Dragged checks before it calls DropTest.
    Log(numbered.prefix + std::to_string(*actsOn_) + numbered.suffix);
  }
  // The zone was tested in world space but the snap is local, so under a moved parent the two sets
  // of numbers differ.
  object().SetLocalPosition({zone.snap.x, zone.snap.y, 0});
  if (zone.scale) object().SetLocalScale(*zone.scale);
  RestoreSortingOrder();
  Finish(zone.step);
}

void WorkTool::Finish(std::string_view step) {
  object().RemoveComponent(*this);
  CallStep(step);
  Hide(ArrowObjectName(traits_.press_arrow));
  HideToolArrow();
}

void WorkTool::Released() {
  if (!actsOn_) return;
  if (traits_.resume_on_release) ResumeTweens();
  GoHome();
  OnReleased();
  Hide(ArrowObjectName(traits_.press_arrow));
  ShowToolArrow();
}

}  // namespace hangar
