#include "game_registry.h"
#include "stations/cutting.h"
#include "stations/cutting_tools.h"
#include "stations/door_cutting.h"
#include "stations/door_cutting_tools.h"
#include "stations/molding.h"
#include "stations/molding_tools.h"
#include "stations/station_tools.h"

namespace hangar {

void RegisterStationClasses(ComponentRegistry& registry) {
  registry.Add<scene1>();
  registry.Add<s1_Drag1>();
  registry.Add<scene2>();
  registry.Add<s2_Drag1>();
  registry.Add<s2_Drag2>();
  registry.Add<s2_Drag3>();
  registry.Add<scene3>();
  registry.Add<s3_Drag2>();
  registry.Add<s3_Drag3>();
}

std::span<const StationDragTool> StationDragTools() {
  static const StationDragTool tools[] = {
      {&s1_Drag1::Info, "scene1", &s1_Drag1::Traits()},
      {&s2_Drag1::Info, "scene2", &s2_Drag1::Traits()},
      {&s2_Drag2::Info, "scene2", &s2_Drag2::Traits()},
      {&s2_Drag3::Info, "scene2", &s2_Drag3::Traits()},
      {&s3_Drag2::Info, "scene3", &s3_Drag2::Traits()},
      {&s3_Drag3::Info, "scene3", &s3_Drag3::Traits()},
  };
  return tools;
}

}  // namespace hangar
