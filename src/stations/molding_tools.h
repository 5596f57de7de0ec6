#pragma once
// The molding station's drag tool: the mould "balti1" .. "balti6" in play,
// dropped anywhere left of the body, where it snaps to its pouring place and
// the station tilts it.
#include "kit/work_tool.h"

namespace hangar {

class s1_Drag1 final : public WorkTool {
  HANGAR_CLASS(s1_Drag1)
 public:
  s1_Drag1() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

}  // namespace hangar
