#pragma once
// Handing a waiting part to the player: the part goes under the object that
// carries the station script, keeping where it stands (so a later move of the
// bar or lifter it came on does not carry it), starts its motion and gets its
// drag tool.
#include "platform/object.h"

namespace hangar {

// Does nothing for a missing part (Find has reported it).
template <class Motion, class Tool>
void MakeDraggable(Object* part, Object& station) {
  if (!part) return;
  part->SetParent(&station);
  part->Add<Motion>();
  part->Add<Tool>();
}

}  // namespace hangar
