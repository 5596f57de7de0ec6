#include "kit/work_tool.h"

namespace hangar {

namespace {

constexpr float kAbove = 0.5f;   // how far above an object the drop hint arrow stands

std::optional<int> Match(const NameTest& test, const std::string& name) {
  if (const auto* fixed = std::get_if<NameIs>(&test)) return name == fixed->name ? std::optional<int>(0) : std::nullopt;
  const auto& range = std::get<NameRange>(test);
  for (int k = range.first; k <= range.last; ++k)
    if (name == Numbered(range.prefix, k)) return k;
  return std::nullopt;
}

NameUse UseOf(const NameTest& test) {
  if (const auto* fixed = std::get_if<NameIs>(&test)) return {fixed->name};
  const auto& range = std::get<NameRange>(test);
  return {range.prefix, range.first, range.last};
}

}  // namespace

std::vector<NameUse> WorkToolSpec::Uses() const {
  std::vector<NameUse> uses{UseOf(acts_on), {"click"}, {std::string(ArrowObjectName(press_arrow))}, {script}};
  if (!tool_arrow.empty()) uses.push_back({tool_arrow});
  if (const auto* over = std::get_if<ArrowOver>(&drop_arrow)) uses.push_back({over->name});
  if (const auto* counted = std::get_if<ArrowOverCounted>(&drop_arrow))
    uses.push_back({counted->prefix, counted->first, counted->last});
  uses.insert(uses.end(), extra_uses.begin(), extra_uses.end());
  return uses;
}

WorkTool::WorkTool(const WorkToolSpec& spec)
    : DragTool({spec.script, spec.tool_arrow, spec.arrows_cleared}), spec_(spec) {}

void WorkTool::Start() {
  value1 = 0.1f;
  DragTool::Start();
  actsOn_ = Match(spec_.acts_on, object().name());
}

void WorkTool::Pressed() {
  if (!actsOn_) return;
  PauseTweens();
  SetSortingOrder(spec_.held_order);
  PlaySound("click");
  HideToolArrow();
  OnPressed();
  PlaceDropArrow();
}

void WorkTool::PlaceDropArrow() {
  std::optional<Vec2> at;
  if (const auto* fixed = std::get_if<ArrowAt>(&spec_.drop_arrow)) {
    at = Vec2{fixed->x, fixed->y};
  } else if (const auto* over = std::get_if<ArrowOver>(&spec_.drop_arrow)) {
    if (const Object* x = Find(over->name)) at = Vec2{x->localPosition().x, x->localPosition().y + kAbove};
  } else if (const auto* counted = std::get_if<ArrowOverCounted>(&spec_.drop_arrow)) {
    if (const Object* x = Find(Numbered(counted->prefix, counted->counter())))
      at = Vec2{x->localPosition().x, x->localPosition().y + counted->dy};
  } else {
    at = std::get<ArrowFrom>(spec_.drop_arrow).point();
  }
  if (!at) return;
  if (spec_.press_arrow == HintArrow::Up) {
    UpArrow(at->x, at->y);
  } else {
    downArrow(at->x, at->y);
  }
}

void WorkTool::Dragged() {
  if (actsOn_) DropTest();
}

void WorkTool::DropTest() {
  for (const DropZone& zone : spec_.zones) {
    if (!Holds(zone)) continue;
    Succeed(zone);
    return;
  }
}

bool WorkTool::Holds(const DropZone& zone) const {
  if (zone.when && zone.when->counter() != zone.when->value) return false;
  return zone.rect.StrictlyContains(object().WorldPosition());
}

void WorkTool::Succeed(const DropZone& zone) {
  if (const auto* fixed = std::get_if<std::string>(&zone.log)) {
    Log(*fixed);
  } else {
    const auto& numbered = std::get<NumberedLog>(zone.log);
    Log(numbered.prefix + std::to_string(*actsOn_) + numbered.suffix);
  }
  object().SetLocalPosition({zone.snap.x, zone.snap.y, 0});
  if (zone.scale) object().SetLocalScale(*zone.scale);
  RestoreSortingOrder();
  Finish(zone.step);
}

void WorkTool::Finish(std::string_view step) {
  object().RemoveComponent(*this);
  CallStep(step);
  Hide(ArrowObjectName(spec_.press_arrow));
  HideToolArrow();
}

void WorkTool::Released() {
  if (!actsOn_) return;
  if (spec_.resume_on_release) ResumeTweens();
  GoHome();
  OnReleased();
  Hide(ArrowObjectName(spec_.press_arrow));
  ShowToolArrow();
}

}  // namespace hangar
