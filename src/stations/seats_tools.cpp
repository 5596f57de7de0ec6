/*
 * Holds the table for the seat tool, shared by its constructor and the registration; its step
 * ChairsIn is what keeps scene9's loop going after a drop.
 */
#include "stations/seats_tools.h"

namespace hangar {

const PlacementToolTraits& s9_Drag1::Traits() {
  // The range 1 to 5 has to match kSeats in seats.cpp, and each seat has its own greeting row.
  static const PlacementToolTraits seats{.script = "scene9",
                                         .parts = {"chair", 1, 5},
                                         .tool_arrow = "Arrow1",
                                         .step = "ChairsIn",
                                         .greetings = {{"chair1", "bestsound", "Hit3"},
                                                       {"chair2", "coolsound", "Hit4"},
                                                       {"chair3", "supersound", "Hit1"},
                                                       {"chair4", "funtasticsound", "spiral6"},
                                                       {"chair5", "didsound", "spiral4"}}};
  return seats;
}

HANGAR_DRAG_TOOL_INFO(s9_Drag1, s9_Drag1::Traits());

}  // namespace hangar
