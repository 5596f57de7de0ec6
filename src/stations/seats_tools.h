#pragma once
// The seats station's drag tool: the seats "chair1" .. "chair5", each dropped
// on its place along the cabin wall.
#include "kit/placement_tool.h"

namespace hangar {

class s9_Drag1 final : public PlacementTool<s9_Drag1> {
  HANGAR_CLASS(s9_Drag1)
 public:
  s9_Drag1() : PlacementTool(Traits()) {}
  static const PlacementToolTraits& Traits();
};

}  // namespace hangar
