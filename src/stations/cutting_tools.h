#pragma once
// The cutting station's drag tools. Each is attached anew for every blow,
// line or cut, and reads the shared counter the station set before attaching
// it: `Counter1` names the hammer blow in play (mark "s1" .. "s6"), `Counter2`
// the line in play (piece "cut1" .. "cut4"). The counter picks the drop zone,
// the snap point and the step; for any other value a tool has no zone.
#include "kit/work_tool.h"

namespace hangar {

// The hammer: dropped anywhere over the sheet, it snaps to the mark of the
// current blow. Its paused tweens stay paused on release (the next blow resumes them).
class s2_Drag1 final : public WorkTool {
  HANGAR_CLASS(s2_Drag1)
 public:
  s2_Drag1() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

// The chalk "pensil": dropped over the piece in play, it snaps to the start of its line.
class s2_Drag2 final : public WorkTool {
  HANGAR_CLASS(s2_Drag2)
 public:
  s2_Drag2() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

// The cutter: as the chalk, with its own snap points; its zone for lines 1
// and 3 reaches higher than the chalk's and holds its rest place.
class s2_Drag3 final : public WorkTool {
  HANGAR_CLASS(s2_Drag3)
 public:
  s2_Drag3() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

}  // namespace hangar
