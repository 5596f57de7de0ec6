#pragma once
// The tyre fixing station's drag tool: the tyre in play, "tyre1" or "tyre2",
// fitted onto its place under the airplane (its marker "tyre1a", "tyre2a").
// The next tyre is called in before the fitted one's cheer and burst.
#include "kit/placement_tool.h"

namespace hangar {

class s5_Drag1 final : public PlacementTool<s5_Drag1> {
  HANGAR_CLASS(s5_Drag1)
 public:
  s5_Drag1() : PlacementTool(Traits()) {}
  static const PlacementToolTraits& Traits();
};

}  // namespace hangar
