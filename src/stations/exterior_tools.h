#pragma once
// The exterior design station's drag tool: the door in play, "door1" ..
// "door11", fitted onto its place on the airplane (its marker "door1a" ..
// "door11a"). The next door is called in before the fitted one's cheer and
// burst; the fitted door's collider goes with it.
#include "kit/placement_tool.h"

namespace hangar {

class s6_Drag1 final : public PlacementTool<s6_Drag1> {
  HANGAR_CLASS(s6_Drag1)
 public:
  s6_Drag1() : PlacementTool(Traits()) {}
  static const PlacementToolTraits& Traits();
};

}  // namespace hangar
