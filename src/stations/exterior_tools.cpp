/*
 * Describes the tool that fits the doors as one table of data, built once and shared by them all;
 * its step, DoorIn, keeps the station's loop going.
 */
#include "stations/exterior_tools.h"

namespace hangar {

// The bursts "Hit1" .. "Hit5" come round in turn; the cheers are chosen door by door.
const PlacementToolTraits& s6_Drag1::Traits() {
  // Greetings are keyed by door name, so changing the number of doors means changing these rows,
  // the range in `parts` and the station's kDoors together.
  static const PlacementToolTraits door{
      .script = "scene6",
      .parts = {"door", 1, 11},
      .tool_arrow = "Arrow1",
      .step = "DoorIn",
      .greetings = {{"door1", "bestsound", "Hit1"},
                    {"door2", "coolsound", "Hit2"},
                    {"door3", "goodworksound", "Hit3"},
                    {"door4", "niceworksound", "Hit4"},
                    {"door5", "awesomesound", "Hit5"},
                    {"door6", "funtasticsound", "Hit1"},
                    {"door7", "bestsound", "Hit2"},
                    {"door8", "supersound", "Hit3"},
                    {"door9", "coolsound", "Hit4"},
                    {"door10", "didsound", "Hit5"},
                    {"door11", "bestsound", "Hit1"}},
      .delete_collider = true};
  return door;
}

HANGAR_DRAG_TOOL_INFO(s6_Drag1, s6_Drag1::Traits());

}  // namespace hangar
