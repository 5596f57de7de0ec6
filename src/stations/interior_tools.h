#pragma once
// The interior-decoration station's drag tools: the chairs "chair1" ..
// "chair11", each dropped on its place in the cabin, and the drill, which
// drives the screw numbered by GameManager::DrillCount and is mirrored for
// the two screws on the right-hand side.
#include "kit/placement_tool.h"
#include "kit/work_tool.h"

namespace hangar {

class s8_Drag1 final : public PlacementTool<s8_Drag1> {
  HANGAR_CLASS(s8_Drag1)
 public:
  s8_Drag1() : PlacementTool(Traits()) {}
  static const PlacementToolTraits& Traits();
};

class s8_Drag2 final : public WorkTool {
  HANGAR_CLASS(s8_Drag2)
 public:
  s8_Drag2() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

}  // namespace hangar
