#include "game_registry.h"
#include "stations/finale.h"
#include "stations/molding.h"
#include "stations/molding_tools.h"
#include "stations/paint.h"
#include "stations/paint_tools.h"
#include "stations/station_tools.h"

namespace hangar {

void RegisterStationClasses(ComponentRegistry& registry) {
  registry.Add<scene1>();
  registry.Add<s1_Drag1>();
  registry.Add<scene7>();
  registry.Add<s7_Drag1>();
  registry.Add<scene12>();
}

std::span<const StationDragTool> StationDragTools() {
  static const StationDragTool tools[] = {
      {&s1_Drag1::Info, "scene1", &s1_Drag1::Traits()},
      {&s7_Drag1::Info, "scene7", &s7_Drag1::Traits()},
  };
  return tools;
}

}  // namespace hangar
