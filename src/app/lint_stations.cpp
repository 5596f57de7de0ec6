#include "app/lint_stations.h"

#include <optional>
#include <sstream>

namespace hangar::app {
namespace {

// How far above an object the work tools put a drop hint arrow that stands over it.
constexpr float kArrowOverObject = 0.5f;

std::string Number(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string Point(Vec2 p) { return "(" + Number(p.x) + ", " + Number(p.y) + ")"; }

bool HostsScript(const SceneContent& scene, std::string_view script) {
  for (const ObjectSpec& object : scene.objects)
    for (const ComponentSpec& component : object.components)
      if (component.info->name == script) return true;
  return false;
}

void CheckNames(const SceneContent& scene, const std::string& object, const std::string& who,
                const std::vector<NameUse>& uses, std::vector<std::string>& faults) {
  for (const NameUse& use : uses)
    for (const std::string& name : use.Expand())
      if (scene.Find(name) < 0)
        faults.push_back(ContentError{scene.path, object, "", who + " uses \"" + name + "\", which the scene lacks"}
                             .ToString());
}

std::optional<Vec2> PositionOf(const SceneContent& scene, const std::string& name, float dy) {
  const int index = scene.Find(name);
  if (index < 0) return std::nullopt;  // reported by the name check
  const Vec3 p = scene.objects[static_cast<size_t>(index)].position;
  return Vec2{p.x, p.y + dy};
}

// The places the tool puts its drop hint arrow; none when the station computes it at run time.
std::vector<Vec2> ArrowPlaces(const SceneContent& scene, const WorkToolSpec& spec) {
  std::vector<Vec2> places;
  auto add = [&places](std::optional<Vec2> p) {
    if (p) places.push_back(*p);
  };
  if (const auto* fixed = std::get_if<ArrowAt>(&spec.drop_arrow)) {
    places.push_back({fixed->x, fixed->y});
  } else if (const auto* over = std::get_if<ArrowOver>(&spec.drop_arrow)) {
    add(PositionOf(scene, over->name, kArrowOverObject));
  } else if (const auto* counted = std::get_if<ArrowOverCounted>(&spec.drop_arrow)) {
    for (int k = counted->first; k <= counted->last; ++k)
      add(PositionOf(scene, Numbered(counted->prefix, k), counted->dy));
  }
  return places;
}

void CheckDropHints(const SceneContent& scene, const StationDragTool& tool, std::vector<std::string>& faults) {
  const WorkToolSpec& spec = *tool.work;
  if (std::holds_alternative<ArrowFrom>(spec.drop_arrow)) return;
  const float direction = spec.press_arrow == HintArrow::Up ? 1.0f : -1.0f;
  const std::vector<Vec2> places = ArrowPlaces(scene, spec);
  for (size_t z = 0; z < spec.zones.size(); ++z) {
    const Rect& zone = spec.zones[z].rect;
    std::string swings;
    bool pointed = false;
    for (const Vec2& at : places) {
      const Vec2 tip{at.x, at.y + direction * kArrowTipReach};
      const Vec2 bobbed{tip.x, tip.y + direction * kArrowBob};
      pointed = pointed || (zone.StrictlyContains({tip.x, tip.y, 0}) && zone.StrictlyContains({bobbed.x, bobbed.y, 0}));
      swings += (swings.empty() ? "" : ", ") + Point(tip) + " .. " + Point(bobbed);
    }
    if (pointed || places.empty()) continue;
    const std::string message = std::string(tool.info().name) + " drop zone " + std::to_string(z + 1) + " (x " +
                                Number(zone.left) + " .. " + Number(zone.right) + ", y " + Number(zone.bottom) +
                                " .. " + Number(zone.top) + "): no drop hint arrow points into it; its tip swings " +
                                swings;
    faults.push_back(ContentError{scene.path, std::string(tool.script), "", message}.ToString());
  }
}

}  // namespace

std::vector<std::string> LintStationScenes(const ContentLibrary& library, std::span<const StationDragTool> tools) {
  std::vector<std::string> faults;
  for (int index : library.BuildIndices()) {
    const SceneContent& scene = *library.Scene(index);
    for (const ObjectSpec& object : scene.objects)
      for (const ComponentSpec& component : object.components)
        CheckNames(scene, object.name, std::string(component.info->name), component.info->AllUses(), faults);
    for (const StationDragTool& tool : tools) {
      if (!HostsScript(scene, tool.script)) continue;
      const ClassInfo& info = tool.info();
      const std::string script(tool.script);
      CheckNames(scene, script, std::string(info.name) + " (attached by " + script + ")", info.AllUses(), faults);
      if (tool.work) CheckDropHints(scene, tool, faults);
    }
  }
  return faults;
}

}  // namespace hangar::app
