/*
 * Turns one table of six lines into the drop zones of two tools, the chalk and the cutter.
 * LineZones takes from each row the shared rectangle and the snap point of the tool asked for;
 * each Traits function calls it once, on first use, and keeps the result. Which zone applies is
 * settled later, through Counter2, by the number the station published.
 */
#include "stations/door_cutting_tools.h"

#include <array>

#include "kit/counted_zones.h"
#include "shell/game_manager.h"

namespace hangar {

namespace {

int32_t Counter2(World& world) { return GameManager::Instance(world).Counter2; }

// The door, then the five windows, left to right.
struct Line {
  Rect rect;
  Vec2 chalk, cutter;   // snap points
};

constexpr Rect kDoor{-3.1f, -2, -1.5f, -0.16f};
constexpr Rect kFrontWindows{-1.75f, -1.4f, 0.15f, -0.022f};
constexpr Rect kMiddleWindows{-0.25f, -1.65f, 1.66f, -0.3f};
constexpr Rect kBackWindow{1.5f, -1.85f, 3.02f, -0.25f};

// A row's index plus one is its line number, so the order must match path1 to path6 and cut1 to
// cut6.
constexpr std::array<Line, 6> kLines{{
    {kDoor, {-2.347f, -0.7073f}, {-2.35f, -0.763f}},
    {kFrontWindows, {-1.264f, -0.6042f}, {-1.2716f, -0.6643f}},
    {kFrontWindows, {-0.5f, -0.7f}, {-0.5063f, -0.7689f}},
    {kMiddleWindows, {0.3419f, -0.8016f}, {0.3223f, -0.869f}},
    {kMiddleWindows, {1.2266f, -0.9135f}, {1.2215f, -0.96f}},
    {kBackWindow, {2.2233f, -1.033f}, {2.2147f, -1.1043f}},
}};

// The zones of one tool: line k (1 to 6) while Counter2 is k, snapping to the tool's own point.
std::vector<DropZone> LineZones(Vec2 Line::*snap, const std::string& log, const std::string& step) {
  // `snap` is a pointer to member that picks the chalk or the cutter column. All six rows name the
  // same step, since the station knows the line from its own counter.
  std::vector<CountedZone> rows;
  for (size_t i = 0; i < kLines.size(); ++i)
    rows.push_back(
        {.value = static_cast<int32_t>(i) + 1, .rect = kLines[i].rect, .snap = kLines[i].*snap, .step = step});
  return CountedZones(Counter2, log, rows);
}

}  // namespace

const WorkToolTraits& s3_Drag2::Traits() {
  // The arrow is the one addDrag2 names when it offers the chalk.
  static const WorkToolTraits chalk{.script = "scene3",
                                    .acts_on = NameIs{"pensil"},
                                    .held_order = 100,
                                    .tool_arrow = "Arrow1",
                                    .drop_arrow = ArrowOverCounted{"cut", Counter2, 1, 6},
                                    .zones = LineZones(&Line::chalk, " pensil  debug ", "ChalkMove1")};
  return chalk;
}

const WorkToolTraits& s3_Drag3::Traits() {
  static const WorkToolTraits cutter{.script = "scene3",
                                     .acts_on = NameIs{"cutter"},
                                     .held_order = 100,
                                     .tool_arrow = "Arrow2",
                                     .drop_arrow = ArrowOverCounted{"cut", Counter2, 1, 6},
                                     .zones = LineZones(&Line::cutter, " cutter  debug ", "DrillMove1")};
  return cutter;
}

HANGAR_DRAG_TOOL_INFO(s3_Drag2, s3_Drag2::Traits());
HANGAR_DRAG_TOOL_INFO(s3_Drag3, s3_Drag3::Traits());

}  // namespace hangar
