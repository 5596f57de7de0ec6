#pragma once
// The engine-assembling station's drag tools: the seven parts "chair1" ..
// "chair7", each placed on its place on the engine (the bars of three, three
// and one parts leave as their last part lands), and the drill, driven onto
// the screw.
#include "kit/placement_tool.h"
#include "kit/work_tool.h"

namespace hangar {

// A part of the engine. The parts placed so far are counted in
// GameManager::BarCC: the third, sixth and seventh send their bar out, and
// the seventh starts the count again from 0.
class s10_Drag1 final : public PlacementTool<s10_Drag1> {
  HANGAR_CLASS(s10_Drag1)
 public:
  s10_Drag1() : PlacementTool(Traits()) {}
  static const PlacementToolTraits& Traits();

 private:
  void OnPlaced() override;
};

// The drill, dropped on the screw: it snaps onto it and the station shakes it.
class s10_Drag2 final : public WorkTool {
  HANGAR_CLASS(s10_Drag2)
 public:
  s10_Drag2() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

}  // namespace hangar
