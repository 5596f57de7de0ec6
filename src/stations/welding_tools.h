#pragma once
// The welding station's drag tools: the body panels "body1" .. "body5", each
// placed on its marker on the body; the hammer, dropped on the body's right
// part, where it hammers; the welder, carried to the weld seam that
// GameManager::WelderCount names.
#include <array>
#include <optional>

#include "kit/placement_tool.h"
#include "kit/work_tool.h"

namespace hangar {

class s4_Drag1 final : public PlacementTool<s4_Drag1> {
  HANGAR_CLASS(s4_Drag1)
 public:
  s4_Drag1() : PlacementTool(Traits()) {}
  static const PlacementToolTraits& Traits();
};

class s4_Drag2 final : public WorkTool {
  HANGAR_CLASS(s4_Drag2)
 public:
  s4_Drag2() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

// One weld seam: where the drop hint arrow stands, where the welder must be
// held, where its tip then snaps, and the line it logs.
struct WeldSeam {
  Vec2 arrow;
  Rect zone;
  Vec2 snap;
  const char* log;
};
// The seams in the order they are welded, seam k at index k - 1.
const std::array<WeldSeam, 5>& WeldSeams();
// The seam GameManager::WelderCount names; none outside 1 to 5.
std::optional<WeldSeam> SeamInPlay(World& world);

class s4_Drag3 final : public WorkTool {
  HANGAR_CLASS(s4_Drag3)
 public:
  s4_Drag3() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();
};

}  // namespace hangar
