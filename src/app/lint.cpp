/*
 * Loads the content folder and reports what is wrong with it, one line per fault. RunLint
 * registers the game's classes, loads the library with them, and hands both to LintScenes, which
 * checks tap button bindings scene by scene and then adds the station and reach faults. Load
 * errors end the run first, since there is then no library to check. Later faults are gathered in
 * one list before printing, and whether that list is empty decides the exit code.
 */
#include "app/lint.h"
#include "app/lint_reach.h"
#include "app/lint_stations.h"

#include <optional>

#include "session/app_context.h"
#include "session/game_classes.h"

namespace hangar::app {
namespace {

// The tap button's binding, by its field names in the scene content.
constexpr std::string_view kTapButton = "TapButton";
constexpr std::string_view kTarget = "targetObject";
constexpr std::string_view kNumber = "ObjectNumber";
constexpr std::string_view kMessages[] = {"TouchDown", "TouchUp"};

// Null when the content has no such field for this component. The pointer leads into the
// component's own field list and is good only as long as that list is.
const FieldContent* FindField(const ComponentContent& component, std::string_view name) {
  for (const FieldContent& field : component.fields)
    if (field.entry->name == name) return &field;
  return nullptr;
}

std::string ClassList(const ObjectContent& object) {
  std::string list;
  for (const ComponentContent& c : object.components) list += (list.empty() ? "" : ", ") + std::string(c.info->name);
  return list.empty() ? "none" : list;
}

// Why `target` cannot take `step` with `arity` arguments, or nothing when it can.
std::optional<std::string> RefusedStep(const ObjectContent& target, const std::string& step, int arity) {
  // A mismatch is only remembered, because a later component may offer the same step with the
  // right arity.
  bool offeredOtherwise = false;
  for (const ComponentContent& c : target.components) {
    const StepEntry* entry = c.info->FindStep(step);
    if (entry && entry->arity == arity) return std::nullopt;
    if (entry) offeredOtherwise = true;
  }
  const std::string quotedTarget = "\"" + target.name + "\"";
  if (offeredOtherwise)
    return "target " + quotedTarget + " offers \"" + step + "\" only " +
           (arity == 1 ? "without an argument, but ObjectNumber is not 0" : "with an argument, but ObjectNumber is 0");
  return "target " + quotedTarget + " (components: " + ClassList(target) + ") offers no step \"" + step + "\"";
}

void LintTapButton(const SceneContent& scene, const ObjectContent& object, const ComponentContent& button,
                   std::vector<std::string>& faults) {
  const FieldContent* target = FindField(button, kTarget);
  const FieldContent* number = FindField(button, kNumber);
  const int32_t* argument = number ? std::get_if<int32_t>(&number->value) : nullptr;
  // ObjectNumber 3 means the step gets one argument; 0, a missing field or another type of value
  // means none.
  const int arity = argument && *argument != 0 ? 1 : 0;
  for (std::string_view message : kMessages) {
    const FieldContent* field = FindField(button, message);
    const std::string* step = field ? std::get_if<std::string>(&field->value) : nullptr;
    if (!step || step->empty()) continue;
    const std::string fieldName = std::string(kTapButton) + "." + std::string(message);
    std::optional<std::string> fault;
    if (!target || target->objectIndex < 0) {
      // A missing target is a fault for TouchDown alone; a TouchUp step without one is passed
      // over.
      if (message == "TouchDown") fault = "\"" + *step + "\" is sent at every press, but targetObject is not set";
    } else {
      fault = RefusedStep(scene.objects[static_cast<size_t>(target->objectIndex)], *step, arity);
    }
    if (fault) faults.push_back(ContentError{scene.path, object.name, fieldName, *fault}.ToString());
  }
}

}  // namespace

std::vector<std::string> LintScenes(const ContentLibrary& library, const ComponentRegistry& registry) {
  std::vector<std::string> faults;
  // Classes are matched by address, so `registry` should be the one the library was loaded with.
  // Without a TapButton class in it no button is checked.
  const ClassInfo* tapButton = registry.Find(kTapButton);
  for (int index : library.BuildIndices()) {
    const SceneContent& scene = *library.Scene(index);
    for (const ObjectContent& object : scene.objects)
      for (const ComponentContent& component : object.components)
        if (tapButton && component.info == tapButton) LintTapButton(scene, object, component, faults);
  }
  for (std::string& fault : LintStationScenes(library)) faults.push_back(std::move(fault));
  for (std::string& fault : LintReach(library).faults) faults.push_back(std::move(fault));
  return faults;
}

int RunLint(const std::filesystem::path& contentDir, std::ostream& out) {
  ComponentRegistry registry;
  RegisterGameClasses(registry);
  auto loaded = ContentLibrary::Load(contentDir, registry);
  if (auto* errors = std::get_if<std::vector<ContentError>>(&loaded)) {
    for (const ContentError& error : *errors) out << error.ToString() << '\n';
    return 1;
  }
  const ContentLibrary& library = std::get<ContentLibrary>(loaded);
  std::vector<std::string> faults;
  ReadAdSettings(library.settings(), contentDir / "settings.json", faults);
  for (std::string& fault : LintScenes(library, registry)) faults.push_back(std::move(fault));
  for (const std::string& fault : faults) out << fault << '\n';
  // LintScenes has already taken the faults of this same check, so here it runs again for its
  // notes, which do not affect the exit code.
  for (const std::string& note : LintReach(library).notes) out << "note: " << note << '\n';
  if (!faults.empty()) return 1;
  out << "lint: " << library.BuildIndices().size() << " scenes, no faults\n";
  return 0;
}

}  // namespace hangar::app
