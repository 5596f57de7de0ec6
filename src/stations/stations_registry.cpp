#include "game_registry.h"
#include "stations/molding.h"
#include "stations/molding_tools.h"
#include "stations/station_tools.h"
#include "stations/welding.h"
#include "stations/welding_tools.h"

namespace hangar {

void RegisterStationClasses(ComponentRegistry& registry) {
  registry.Add<scene1>();
  registry.Add<s1_Drag1>();
  registry.Add<scene4>();
  registry.Add<s4_Drag1>();
  registry.Add<s4_Drag2>();
  registry.Add<s4_Drag3>();
}

std::span<const StationDragTool> StationDragTools() {
  static const StationDragTool tools[] = {
      {&s1_Drag1::Info, "scene1", &s1_Drag1::Traits()},
      {&s4_Drag1::Info, "scene4"},
      {&s4_Drag2::Info, "scene4", &s4_Drag2::Traits()},
      {&s4_Drag3::Info, "scene4", &s4_Drag3::Traits()},
  };
  return tools;
}

}  // namespace hangar
