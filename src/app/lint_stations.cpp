/*
 * Walks the scenes of the content library and gathers fault lines in one vector that is handed
 * down through the checks. In each scene it first tests the components the scene file holds: their
 * needed parts, the objects their fields name and the object names their class relies on. Then it
 * takes the drag tools whose station script the scene hosts, tests their names the same way and,
 * for work tools, tests drop hint arrows against drop zones. The checks only append, so one fault
 * does not hide later ones.
 */
#include "app/lint_stations.h"

#include <optional>
#include <sstream>

namespace hangar::app {
namespace {

// Compares the addresses of the class records, not their names, so a component of a derived class
// does not count as carrying its base.
bool Carries(const ObjectContent& object, const ClassInfo& component) {
  for (const ComponentContent& c : object.components)
    if (c.info == &component) return true;
  return false;
}

// One use may expand to several names, and each is looked up by itself. A name the scene lacks
// gives one line and skips the part and component tests, which need the object. A name that is
// found can give two lines, one for parts and one for the component.
void CheckNames(const SceneContent& scene, const std::string& object, const std::string& who,
                const std::vector<NameUse>& uses, std::vector<std::string>& faults) {
  for (const NameUse& use : uses)
    for (const std::string& name : use.Expand()) {
      const int found = scene.Find(name);
      if (found < 0) {
        faults.push_back(ContentError{scene.path, object, "", who + " uses \"" + name + "\", which the scene lacks"}
                             .ToString());
      } else {
        const ObjectContent& used = scene.objects[static_cast<size_t>(found)];
        if (auto fault = PartsFault(who, name, use.needs, used.parts()))
          faults.push_back(ContentError{scene.path, object, "", *fault}.ToString());
        // The use's component is a callable that yields the class record. It is empty when the use
        // asks for no component, so it must be tested before it is called.
        if (use.component && !Carries(used, use.component()))
          faults.push_back(ContentError{scene.path, object, "",
                                        who + ": object \"" + name + "\" has no " + std::string(use.component().name)}
                               .ToString());
      }
    }
}

// The objects that the component's Object fields name, with the parts the class needs on them.
void CheckFieldObjects(const SceneContent& scene, const ObjectContent& object, const ComponentContent& component,
                       std::vector<std::string>& faults) {
  for (const FieldContent& field : component.fields) {
    // A negative index means the field has no object to look at. It must be skipped before the
    // cast to size_t below, which would turn it into a huge index.
    if (field.objectIndex < 0 || field.entry->needs.empty()) continue;
    const ObjectContent& named = scene.objects[static_cast<size_t>(field.objectIndex)];
    if (auto fault = PartsFault(std::string(component.info->name) + " " + std::string(field.entry->name), named.name,
                                field.entry->needs, named.parts()))
      faults.push_back(ContentError{scene.path, object.name, "", *fault}.ToString());
  }
}

// What the world checks when it starts the component: the parts its class needs on its own
// object and in the scene.
void CheckNeeds(const SceneContent& scene, const ObjectContent& object, const ClassInfo& info,
                std::vector<std::string>& faults) {
  const std::string who(info.name);
  if (auto fault = PartsFault(who, object.name, info.AllNeeds(), object.parts()))
    faults.push_back(ContentError{scene.path, object.name, "", *fault}.ToString());
  const PartSet sceneNeeds = info.AllSceneNeeds();
  if (sceneNeeds.empty()) return;
  // One object has to hold the whole set: the search ends at the first that does, and the fault is
  // written only when the loop runs out. The component's own object is among those tried.
  for (const ObjectContent& other : scene.objects)
    if (other.parts().Holds(sceneNeeds)) return;
  faults.push_back(
      ContentError{scene.path, object.name, "", who + ": the scene has no object with a " + PartNames(sceneNeeds)}
          .ToString());
}

// A place a tool puts its drop hint arrow over an object of the scene file,
// with the counter value that names the object (0 for a single place).
struct ArrowPlace {
  int value;
  Vec2 at;
};

// One place for each counter value the tool uses (none for a point the station computes).
std::vector<ArrowPlace> ArrowPlaces(const SceneContent& scene, const DropArrow& arrow) {
  const LocalPositionOf positionOf = [&scene](const std::string& name) -> std::optional<Vec3> {
    const int index = scene.Find(name);
    if (index < 0) return std::nullopt;  // reported by the name check
    return scene.objects[static_cast<size_t>(index)].position;
  };
  const auto* counted = std::get_if<ArrowOverCounted>(&arrow);
  // An arrow that is not counted gets the range 0 to 0, so the loop runs once with k = 0. A
  // counted arrow with first 1 and last 3 is asked for three points, and those without a position
  // are left out.
  const int first = counted ? counted->first : 0, last = counted ? counted->last : 0;
  std::vector<ArrowPlace> places;
  for (int k = first; k <= last; ++k)
    if (const std::optional<Vec2> at = DropArrowPoint(arrow, k, positionOf)) places.push_back({k, *at});
  return places;
}

// A zone live only at one value of the counter that also places the arrow is
// pointed into only by the arrow of that value.
bool PlacedForZone(const DropArrow& arrow, const DropZone& zone, const ArrowPlace& place) {
  // Say the arrow is counted by a counter running 1 to 3 and the zone is live at 2: only the place
  // of value 2 counts. A zone with no condition, or one on a different counter, accepts all the
  // places.
  const auto* counted = std::get_if<ArrowOverCounted>(&arrow);
  if (!counted || !zone.when || zone.when->counter != counted->counter) return true;
  return place.value == zone.when->value;
}

// Needs a tool with work traits, since it dereferences them at once; the caller tests for that.
// One place that points into the zone is enough for the zone to pass.
void CheckDropHints(const SceneContent& scene, const StationDragTool& tool, std::vector<std::string>& faults) {
  const WorkToolTraits& traits = *tool.work;
  if (std::holds_alternative<ArrowFrom>(traits.drop_arrow)) return;
  const float direction = traits.press_arrow == HintArrow::Up ? 1.0f : -1.0f;
  const std::vector<ArrowPlace> places = ArrowPlaces(scene, traits.drop_arrow);
  for (size_t z = 0; z < traits.zones.size(); ++z) {
    const Rect& zone = traits.zones[z].rect;
    std::string swings;
    bool pointed = false, placed = false;
    for (const ArrowPlace& place : places) {
      if (!PlacedForZone(traits.drop_arrow, traits.zones[z], place)) continue;
      placed = true;
      // For a down arrow at y = 2 the direction is -1, so the tip is at 1.5 and the far end of the
      // bob at 1.3. A zone is a rectangle, so when both ends lie strictly inside, the path between
      // them does too.
      const Vec2 tip{place.at.x, place.at.y + direction * kArrowTipReach};
      const Vec2 bobbed{tip.x, tip.y + direction * kArrowBob};
      pointed = pointed || (zone.StrictlyContains({tip.x, tip.y, 0}) && zone.StrictlyContains({bobbed.x, bobbed.y, 0}));
      swings += (swings.empty() ? "" : ", ") + Point(tip) + " .. " + Point(bobbed);
    }
    // With no place to test there is nothing to report here; an object missing from the scene
    // already has its line from the name check.
    if (pointed || !placed) continue;
    const std::string message = std::string(tool.info().name) + " drop zone " + std::to_string(z + 1) + " (x " +
                                Number(zone.left) + " .. " + Number(zone.right) + ", y " + Number(zone.bottom) +
                                " .. " + Number(zone.top) + "): no drop hint arrow points into it; its tip swings " +
                                swings;
    faults.push_back(ContentError{scene.path, std::string(tool.script), "", message}.ToString());
  }
}

}  // namespace

std::string Number(float value) {
  // A stream's default format drops trailing zeros, so 0.5 reads "0.5" where std::to_string would
  // give "0.500000".
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string Point(Vec2 p) { return "(" + Number(p.x) + ", " + Number(p.y) + ")"; }

bool HostsScript(const SceneContent& scene, std::string_view script) {
  for (const ObjectContent& object : scene.objects)
    for (const ComponentContent& component : object.components)
      if (component.info->name == script) return true;
  return false;
}

std::vector<std::string> LintStationScenes(const ContentLibrary& library, std::span<const StationDragTool> tools) {
  std::vector<std::string> faults;
  for (int index : library.BuildIndices()) {
    const SceneContent& scene = *library.Scene(index);
    for (const ObjectContent& object : scene.objects)
      for (const ComponentContent& component : object.components) {
        CheckNeeds(scene, object, *component.info, faults);
        CheckFieldObjects(scene, object, component, faults);
        CheckNames(scene, object.name, std::string(component.info->name), component.info->AllUses(), faults);
      }
    // Tools are looped over outside the component loop, so a script hosted by several objects of a
    // scene has its tool checked once. The script's name stands in for the object in these lines.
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
