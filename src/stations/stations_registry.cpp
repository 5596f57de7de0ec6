/*
 * Keeps one list of station classes and derives two things from it: the registration of components
 * and the list of drag tools for the content check. ScriptClass and ToolClass turn a type into an
 * entry holding a function that registers it, and tools add their check data. Both lists are built
 * on first use and then kept.
 */
#include "stations/stations_registry.h"

#include <optional>
#include <type_traits>
#include <vector>

#include "stations/cutting.h"
#include "stations/cutting_tools.h"
#include "stations/door_cutting.h"
#include "stations/door_cutting_tools.h"
#include "stations/engine.h"
#include "stations/engine_tools.h"
#include "stations/exterior.h"
#include "stations/exterior_tools.h"
#include "stations/finale.h"
#include "stations/interior.h"
#include "stations/interior_tools.h"
#include "stations/intro.h"
#include "stations/molding.h"
#include "stations/molding_tools.h"
#include "stations/paint.h"
#include "stations/paint_tools.h"
#include "stations/seats.h"
#include "stations/seats_tools.h"
#include "stations/station_tools.h"
#include "stations/testing.h"
#include "stations/testing_tools.h"
#include "stations/tyres.h"
#include "stations/tyres_tools.h"
#include "stations/welding.h"
#include "stations/welding_tools.h"

namespace hangar {

namespace {

// One station class: how it is registered, and for a drag tool its entry in
// the content check's list (the script that attaches it is its traits' own).
struct StationClass {
  // A plain function pointer is enough, because the lambdas stored here capture nothing; the class
  // is fixed by the template argument.
  void (*add)(ComponentRegistry&) = nullptr;
  std::optional<StationDragTool> tool{};
};

template <class Script>
StationClass ScriptClass() {
  return {[](ComponentRegistry& registry) { registry.Add<Script>(); }};
}

template <class Tool>
StationClass ToolClass() {
  StationDragTool tool{&Tool::Info, Tool::Traits().script};
  // Placement tools have traits of another type, so the branch must be dropped at compile time,
  // and their work pointer stays null. For work tools the address is stored, so Traits must return
  // an object that outlives the list, as the static in s7_Drag1::Traits does.
  if constexpr (std::is_base_of_v<WorkTool, Tool>) tool.work = &Tool::Traits();
  return {[](ComponentRegistry& registry) { registry.Add<Tool>(); }, tool};
}

// Every station class once, in play order of the stations.
const std::vector<StationClass>& StationClasses() {
  // The paint station follows scene11 because it belongs to level 8. A class added here reaches
  // both the registry and, if it is a tool, the content check.
  static const std::vector<StationClass> classes{
      ScriptClass<scene0>(),
      ScriptClass<scene1>(),  ToolClass<s1_Drag1>(),
      ScriptClass<scene2>(),  ToolClass<s2_Drag1>(),  ToolClass<s2_Drag2>(), ToolClass<s2_Drag3>(),
      ScriptClass<scene3>(),  ToolClass<s3_Drag2>(),  ToolClass<s3_Drag3>(),
      ScriptClass<scene4>(),  ToolClass<s4_Drag1>(),  ToolClass<s4_Drag2>(), ToolClass<s4_Drag3>(),
      ScriptClass<scene5>(),  ToolClass<s5_Drag1>(),
      ScriptClass<scene6>(),  ToolClass<s6_Drag1>(),
      ScriptClass<scene8>(),  ToolClass<s8_Drag1>(),  ToolClass<s8_Drag2>(),
      ScriptClass<scene9>(),  ToolClass<s9_Drag1>(),
      ScriptClass<scene10>(), ToolClass<s10_Drag1>(), ToolClass<s10_Drag2>(),
      ScriptClass<scene11>(), ToolClass<s11_Drag1>(),
      ScriptClass<scene7>(),  ToolClass<s7_Drag1>(),
      ScriptClass<scene12>(),
  };
  return classes;
}

}  // namespace

void RegisterStationClasses(ComponentRegistry& registry) {
  for (const StationClass& station : StationClasses()) station.add(registry);
}

std::span<const StationDragTool> StationDragTools() {
  // The returned span does not own its elements, so the vector behind it is static. Scripts have
  // no tool entry and are left out; the order stays that of the classes.
  static const std::vector<StationDragTool> tools = [] {
    std::vector<StationDragTool> list;
    for (const StationClass& station : StationClasses())
      if (station.tool) list.push_back(*station.tool);
    return list;
  }();
  return tools;
}

}  // namespace hangar
