/*
 * Sets up the mould tool with one wide drop zone, which snaps the mould to a fixed point and calls
 * scene1's BaltiRotate.
 */
#include "stations/molding_tools.h"

namespace hangar {

const WorkToolTraits& s1_Drag1::Traits() {
  // The zone has no counter condition: it is the same for the six moulds, and the station offers
  // the tool on one mould at a time.
  static const WorkToolTraits mould{
      .script = "scene1",
      .acts_on = NameRange{"balti", 1, 6},
      .held_order = 100,
      .tool_arrow = "Arrow1",
      .drop_arrow = ArrowAt{-4.3f, 1.25f},
      .zones = {{.rect = {-7.9f, -4.9f, -0.25f, 3.2f},
                 .snap = {-6.85f, 1.25f},
                 .log = NumberedLog{"Balti  ", " debug"},
                 .step = "BaltiRotate"}}};
  return mould;
}

HANGAR_DRAG_TOOL_INFO(s1_Drag1, s1_Drag1::Traits());

}  // namespace hangar
