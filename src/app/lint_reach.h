#pragma once
// The reach checks of `hangar lint`: a child lays a tool's working end (its
// art's `workingEnd`) on the place the drop hint arrow points at, kArrowTipReach
// from the arrow the way it points (an arrow's art may draw its tip short of
// that place, so as not to cover what it marks). For every drop zone
// of every work tool, per place the tool puts its arrow for that zone:
//   - fault: laid so, the tool's position must lie inside the zone by
//     ReachMargin (0.2 world units, or a fifth of the zone's smaller side
//     where that is less);
//   - note: held anywhere on its box collider with the finger on that place,
//     the tool's position should lie inside the zone too, so a child who
//     holds the tool by its body sets it off as well.
// A place is an arrow over an object's position in the scene file (local,
// used as a world position, as the tool does), a fixed point, or the point a
// station computes for the zone's counter value. The tool stands upright at
// its scene-file scale while it is dragged.
#include <span>
#include <string>
#include <vector>

#include "kit/rect.h"
#include "platform/content.h"
#include "stations/station_tools.h"

namespace hangar::app {

inline constexpr float kReachMargin = 0.2f;
inline constexpr float kReachMarginShare = 0.2f;   // of the zone's smaller side, where that is less

float ReachMargin(const Rect& zone);

struct ReachReport {
  std::vector<std::string> faults;   // in the form of ContentError::ToString
  std::vector<std::string> notes;
};

ReachReport LintReach(const ContentLibrary& library, std::span<const StationDragTool> tools = StationDragTools());

}  // namespace hangar::app
