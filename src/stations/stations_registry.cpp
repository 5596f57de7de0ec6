#include "stations/stations_registry.h"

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

// In play order of the stations.
void RegisterStationClasses(ComponentRegistry& registry) {
  registry.Add<scene0>();
  registry.Add<scene1>();
  registry.Add<s1_Drag1>();
  registry.Add<scene2>();
  registry.Add<s2_Drag1>();
  registry.Add<s2_Drag2>();
  registry.Add<s2_Drag3>();
  registry.Add<scene3>();
  registry.Add<s3_Drag2>();
  registry.Add<s3_Drag3>();
  registry.Add<scene4>();
  registry.Add<s4_Drag1>();
  registry.Add<s4_Drag2>();
  registry.Add<s4_Drag3>();
  registry.Add<scene5>();
  registry.Add<s5_Drag1>();
  registry.Add<scene6>();
  registry.Add<s6_Drag1>();
  registry.Add<scene8>();
  registry.Add<s8_Drag1>();
  registry.Add<s8_Drag2>();
  registry.Add<scene9>();
  registry.Add<s9_Drag1>();
  registry.Add<scene10>();
  registry.Add<s10_Drag1>();
  registry.Add<s10_Drag2>();
  registry.Add<scene11>();
  registry.Add<s11_Drag1>();
  registry.Add<scene7>();
  registry.Add<s7_Drag1>();
  registry.Add<scene12>();
}

std::span<const StationDragTool> StationDragTools() {
  static const StationDragTool tools[] = {
      {&s1_Drag1::Info, "scene1", &s1_Drag1::Traits()},
      {&s2_Drag1::Info, "scene2", &s2_Drag1::Traits()},
      {&s2_Drag2::Info, "scene2", &s2_Drag2::Traits()},
      {&s2_Drag3::Info, "scene2", &s2_Drag3::Traits()},
      {&s3_Drag2::Info, "scene3", &s3_Drag2::Traits()},
      {&s3_Drag3::Info, "scene3", &s3_Drag3::Traits()},
      {&s4_Drag1::Info, "scene4"},
      {&s4_Drag2::Info, "scene4", &s4_Drag2::Traits()},
      {&s4_Drag3::Info, "scene4", &s4_Drag3::Traits()},
      {&s5_Drag1::Info, "scene5"},
      {&s6_Drag1::Info, "scene6"},
      {&s8_Drag1::Info, "scene8"},
      {&s8_Drag2::Info, "scene8", &s8_Drag2::Traits()},
      {&s9_Drag1::Info, "scene9"},
      {&s10_Drag1::Info, "scene10"},
      {&s10_Drag2::Info, "scene10", &s10_Drag2::Traits()},
      {&s11_Drag1::Info, "scene11"},
      {&s7_Drag1::Info, "scene7", &s7_Drag1::Traits()},
  };
  return tools;
}

}  // namespace hangar
