#pragma once
// The door and window cutting station's drag tools: the chalk and the cutter,
// each attached anew for every line, sharing one drop zone per line (chosen
// by `Counter2`, the line in play, 1 to 6) with snap points of their own.
// Lines 2 and 3 share a rectangle, and so do lines 4 and 5: the counter
// decides where the tool snaps. For any other value a tool has no zone.
#include "kit/work_tool.h"

namespace hangar {

// The chalk "pensil": snaps to the start of the line and the station draws it.
class s3_Drag2 final : public WorkTool {
  HANGAR_CLASS(s3_Drag2)
 public:
  s3_Drag2() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

// The cutter: snaps to the start of the line and the station cuts along it.
class s3_Drag3 final : public WorkTool {
  HANGAR_CLASS(s3_Drag3)
 public:
  s3_Drag3() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

}  // namespace hangar
