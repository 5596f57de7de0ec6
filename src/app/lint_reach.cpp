/*
 * Checks that a tool dragged to where the drop hint arrow points lands in its drop zone. For each
 * scene that hosts a tool's script, CheckTool looks up the tool objects by name and works out,
 * from each zone's arrow targets, where the tool's position ends up. Putting the working end on
 * the target must leave that position well inside the zone, or it is a fault; a grip elsewhere on
 * the collider that may miss is a note. Names that are not found are skipped here.
 */
#include "app/lint_reach.h"

#include <algorithm>
#include <optional>

#include "app/lint_stations.h"

namespace hangar::app {
namespace {

std::string ZoneText(const Rect& z) {
  return "x " + Number(z.left) + " .. " + Number(z.right) + ", y " + Number(z.bottom) + " .. " + Number(z.top);
}

// Both ends of the range count: prefix Nail with 1 to 3 gives Nail1, Nail2 and Nail3. A range
// whose last is below its first gives none.
std::vector<std::string> ToolNames(const NameTest& test) {
  if (const auto* fixed = std::get_if<NameIs>(&test)) return {fixed->name};
  const auto& range = std::get<NameRange>(test);
  std::vector<std::string> names;
  for (int k = range.first; k <= range.last; ++k) names.push_back(range.prefix + std::to_string(k));
  return names;
}

// The places the drop hint arrow points at for one zone.
std::vector<Vec2> Targets(const SceneContent& scene, const WorkToolTraits& traits, const DropZone& zone) {
  const float direction = traits.press_arrow == HintArrow::Up ? 1.0f : -1.0f;
  std::vector<Vec2> arrows;
  if (const auto* computed = std::get_if<ArrowFrom>(&traits.drop_arrow)) {
    if (computed->forZone && zone.when)
      if (const std::optional<Vec2> at = computed->forZone(zone.when->value)) arrows.push_back(*at);
  } else {
    const LocalPositionOf positionOf = [&scene](const std::string& name) -> std::optional<Vec3> {
      const int index = scene.Find(name);
      if (index < 0) return std::nullopt;  // reported by the name check
      return scene.objects[static_cast<size_t>(index)].position;
    };
    const auto* counted = std::get_if<ArrowOverCounted>(&traits.drop_arrow);
    // A drop arrow that is not counted leaves both at 0, so the loop below runs once. With objects
    // 1 to 4 and a zone live at 3 of the same counter, it runs for 3 alone.
    int first = counted ? counted->first : 0, last = counted ? counted->last : 0;
    // A zone live at one value of the counter that also names the object under the arrow.
    if (counted && zone.when && zone.when->counter == counted->counter) first = last = zone.when->value;
    for (int k = first; k <= last; ++k)
      if (const std::optional<Vec2> at = DropArrowPoint(traits.drop_arrow, k, positionOf)) arrows.push_back(*at);
  }
  // From here the points are the arrow's tip, not its position: higher by kArrowTipReach when the
  // press arrow is Up, lower by it otherwise.
  for (Vec2& at : arrows) at.y += direction * kArrowTipReach;
  return arrows;
}

bool InsideBy(const Rect& zone, Vec2 p, float margin) {
  return zone.StrictlyContains({p.x, p.y, 0}) && p.x - zone.left >= margin && zone.right - p.x >= margin &&
         p.y - zone.bottom >= margin && zone.top - p.y >= margin;
}

Vec2 Scaled(Vec2 local, const ObjectContent& object) { return {local.x * object.scale.x, local.y * object.scale.y}; }

// `tool.work` must not be null; LintReach checks it before the call.
void CheckTool(const SceneContent& scene, const StationDragTool& tool, ReachReport& report) {
  const WorkToolTraits& traits = *tool.work;
  const std::string who(tool.info().name);
  for (const std::string& name : ToolNames(traits.acts_on)) {
    const int index = scene.Find(name);
    if (index < 0) continue;  // reported by the name check
    const ObjectContent& object = scene.objects[static_cast<size_t>(index)];
    const std::shared_ptr<const Art> art = object.sprite ? object.sprite->art : nullptr;
    if (!art || !art->workingEnd) {
      report.faults.push_back(
          ContentError{scene.path, name, "", who + ": the tool's art declares no workingEnd"}.ToString());
      continue;
    }
    const Vec2 end = Scaled(*art->workingEnd, object);
    for (size_t z = 0; z < traits.zones.size(); ++z) {
      const Rect& zone = traits.zones[z].rect;
      const std::string row = who + " drop zone " + std::to_string(z + 1) + " (" + ZoneText(zone) + ")";
      for (const Vec2 target : Targets(scene, traits, traits.zones[z])) {
        // The working end is an offset from the tool's position, so the position is the target
        // minus it: target (5, 2) and end (1, -0.5) put the tool at (4, 2.5).
        const Vec2 stands = target - end;
        const float margin = ReachMargin(zone);
        if (!InsideBy(zone, stands, margin)) {
          report.faults.push_back(ContentError{scene.path, name, "",
                                               row + ": with its working end on " + Point(target) +
                                                   ", where the drop hint arrow points, the tool stands at " +
                                                   Point(stands) + ", not " + Number(margin) +
                                                   " inside the zone"}
                                      .ToString());
          continue;
        }
        if (!object.collider) continue;
        // Held anywhere on its collider with the finger on the target: the collider's
        // box, mirrored through the target, must lie inside the zone.
        const Vec2 centre = Scaled({object.collider->center.x, object.collider->center.y}, object);
        // A negative scale mirrors the object; without abs the half size would turn negative and
        // swap the corners below.
        const Vec2 half{std::abs(object.collider->size.x * object.scale.x) / 2,
                        std::abs(object.collider->size.y * object.scale.y) / 2};
        // In x, a target at 5, a centre at 0.5 and a half width of 1 let the tool stand from 3.5
        // to 5.5. Testing two opposite corners is enough, since both boxes have their sides along
        // the axes.
        const Vec2 low = target - centre - half, high = target - centre + half;
        if (zone.StrictlyContains({low.x, low.y, 0}) && zone.StrictlyContains({high.x, high.y, 0})) continue;
        report.notes.push_back(ContentError{scene.path, name, "",
                                            row + ": held by its body with the finger on " + Point(target) +
                                                ", the tool stands from " + Point(low) + " to " + Point(high) +
                                                ", partly outside the zone"}
                                   .ToString());
      }
    }
  }
}

}  // namespace

float ReachMargin(const Rect& zone) {
  // In a small zone the share of the shorter side takes over, so the margin shrinks with the zone.
  return std::min(kReachMargin, kReachMarginShare * std::min(zone.right - zone.left, zone.top - zone.bottom));
}

ReachReport LintReach(const ContentLibrary& library, std::span<const StationDragTool> tools) {
  ReachReport report;
  for (int index : library.BuildIndices()) {
    const SceneContent& scene = *library.Scene(index);
    for (const StationDragTool& tool : tools)
      if (tool.work && HostsScript(scene, tool.script)) CheckTool(scene, tool, report);
  }
  return report;
}

}  // namespace hangar::app
