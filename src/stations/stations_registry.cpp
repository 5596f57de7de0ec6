#include "game_registry.h"
#include "stations/intro.h"
#include "stations/molding.h"
#include "stations/molding_tools.h"
#include "stations/station_tools.h"

namespace hangar {

void RegisterStationClasses(ComponentRegistry& registry) {
  registry.Add<scene0>();
  registry.Add<scene1>();
  registry.Add<s1_Drag1>();
}

std::span<const StationDragTool> StationDragTools() {
  static const StationDragTool tools[] = {
      {&s1_Drag1::Info, "scene1", &s1_Drag1::Traits()},
  };
  return tools;
}

}  // namespace hangar
