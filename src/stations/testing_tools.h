#pragma once
// The testing station's drag tool: the two engines, one after the other, each
// placed on its place on the airplane.
#include "kit/placement_tool.h"

namespace hangar {

// An engine: "engine1" landing makes "engine2" draggable, "engine2" landing
// sends the lifter out.
class s11_Drag1 final : public PlacementTool<s11_Drag1> {
  HANGAR_CLASS(s11_Drag1)
 public:
  s11_Drag1() : PlacementTool(Traits()) {}
  static const PlacementToolTraits& Traits();

 private:
  void OnPlaced() override;
};

}  // namespace hangar
