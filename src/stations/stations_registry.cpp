#include "game_registry.h"
#include "stations/interior.h"
#include "stations/interior_tools.h"
#include "stations/molding.h"
#include "stations/molding_tools.h"
#include "stations/seats.h"
#include "stations/seats_tools.h"
#include "stations/station_tools.h"

namespace hangar {

void RegisterStationClasses(ComponentRegistry& registry) {
  registry.Add<scene1>();
  registry.Add<s1_Drag1>();
  registry.Add<scene8>();
  registry.Add<s8_Drag1>();
  registry.Add<s8_Drag2>();
  registry.Add<scene9>();
  registry.Add<s9_Drag1>();
}

std::span<const StationDragTool> StationDragTools() {
  static const StationDragTool tools[] = {
      {&s1_Drag1::Info, "scene1", &s1_Drag1::Traits()},
      {&s8_Drag1::Info, "scene8"},
      {&s8_Drag2::Info, "scene8", &s8_Drag2::Traits()},
      {&s9_Drag1::Info, "scene9"},
  };
  return tools;
}

}  // namespace hangar
