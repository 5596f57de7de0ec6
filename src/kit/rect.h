#pragma once
#include "platform/math.h"

namespace hangar {

// An axis-aligned rectangle in world units. The game's drop places compare
// strictly: a point on an edge is outside.
struct Rect {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool StrictlyContains(Vec3 p) const { return p.x > left && p.y > bottom && p.x < right && p.y < top; }
};

}  // namespace hangar
