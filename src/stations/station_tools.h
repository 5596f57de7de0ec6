#pragma once
// The drag-tool classes of the stations, each with the station script that
// attaches it, for the content check: a scene holding a station script must
// also hold every name that script's tools use, and each work tool's drop hint
// arrow must point into its drop zones.
#include <span>
#include <string_view>

#include "kit/work_tool.h"

namespace hangar {

struct StationDragTool {
  const ClassInfo& (*info)() = nullptr;
  std::string_view script{};               // the object carrying the station script, "scene1" ..
  const WorkToolTraits* work = nullptr;      // a work tool's zones and drop hint; nullptr: a placement tool
};

// Made from the same list that registers the station classes, in play order.
std::span<const StationDragTool> StationDragTools();

}  // namespace hangar
