#include "game_registry.h"
#include "stations/engine.h"
#include "stations/engine_tools.h"
#include "stations/molding.h"
#include "stations/molding_tools.h"
#include "stations/station_tools.h"
#include "stations/testing.h"
#include "stations/testing_tools.h"

namespace hangar {

void RegisterStationClasses(ComponentRegistry& registry) {
  registry.Add<scene1>();
  registry.Add<s1_Drag1>();
  registry.Add<scene10>();
  registry.Add<s10_Drag1>();
  registry.Add<s10_Drag2>();
  registry.Add<scene11>();
  registry.Add<s11_Drag1>();
}

std::span<const StationDragTool> StationDragTools() {
  static const StationDragTool tools[] = {
      {&s1_Drag1::Info, "scene1", &s1_Drag1::Traits()},
      {&s10_Drag1::Info, "scene10"},
      {&s10_Drag2::Info, "scene10", &s10_Drag2::Traits()},
      {&s11_Drag1::Info, "scene11"},
  };
  return tools;
}

}  // namespace hangar
