/*
 * Describes the tyres' drag tool: both tyres share one arrow and lead back to TyreIn, while each
 * has its own greeting.
 */
#include "stations/tyres_tools.h"

namespace hangar {

const PlacementToolTraits& s5_Drag1::Traits() {
  static const PlacementToolTraits tyre{
      .script = "scene5",
      .parts = {"tyre", 1, 2},
      .tool_arrow = "Arrow1",
      .step = "TyreIn",
      .greetings = {{"tyre1", "bestsound", "Hit1"}, {"tyre2", "coolsound", "Hit4"}}};
  return tyre;
}

HANGAR_DRAG_TOOL_INFO(s5_Drag1, s5_Drag1::Traits());

}  // namespace hangar
