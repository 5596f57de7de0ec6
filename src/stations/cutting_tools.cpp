/*
 * Describes the three tools the player drags at station scene2: for each counter value a drop
 * rectangle, a snap point and the station step to start. Each Traits function builds its table
 * once, on first use, and gives the same object to every instance of its tool. The tables hold the
 * functions Counter1 and Counter2 and not numbers, so the value the station published last decides
 * which row applies.
 */
#include "stations/cutting_tools.h"

#include "kit/counted_zones.h"
#include "shell/game_manager.h"

namespace hangar {

namespace {

int32_t Counter1(World& world) { return GameManager::Instance(world).Counter1; }
int32_t Counter2(World& world) { return GameManager::Instance(world).Counter2; }

// Rectangles read left, bottom, right, top. A snap point may lie outside its rectangle: kBlow2 has
// x 3.1623, past the right edge at 2.2.
constexpr Rect kSheet{-3.95f, -3.02f, 2.2f, 2.05f};            // all six blows
// The top edge at y -0.18 leaves the chalk's rest place, at y 0.0978, outside.
constexpr Rect kChalkLowerLeft{-4.35f, -3.02f, 3.08f, -0.18f};  // lines 1 and 3
constexpr Rect kCutterLowerLeft{-4.35f, -3.02f, 3.08f, 0.18f};
constexpr Rect kUpperRight{1.473f, -0.739f, 3.84f, 2.24f};      // line 2
constexpr Rect kUpperMiddle{-0.47f, -0.18f, 2.87f, 1.8f};       // line 4

// Each point serves both sheets: blows 1 and 4 share kBlow1, 2 and 5 kBlow2, 3 and 6 kBlow3.
constexpr Vec2 kBlow1{0.1591f, -1.324f}, kBlow2{3.1623f, -1.3605f}, kBlow3{1.7413f, -2.567f};

}  // namespace

const WorkToolTraits& s2_Drag1::Traits() {
  static const WorkToolTraits hammer{
      .script = "scene2",
      .acts_on = NameIs{"hammer"},
      .held_order = 100,
      .tool_arrow = "Arrow1",
      .drop_arrow = ArrowOverCounted{"s", Counter1, 1, 6},
      .resume_on_release = false,
      .zones = CountedZones(Counter1, " Hammer  debug ",
                     {{1, kSheet, kBlow1, "HammerRotate1"},
                      {2, kSheet, kBlow2, "HammerRotate1"},
                      {3, kSheet, kBlow3, "HammerRotate1"},
                      {4, kSheet, kBlow1, "HammerRotate2"},
                      {5, kSheet, kBlow2, "HammerRotate2"},
                      {6, kSheet, kBlow3, "HammerRotate2"}})};
  return hammer;
}

const WorkToolTraits& s2_Drag2::Traits() {
  static const WorkToolTraits chalk{
      .script = "scene2",
      .acts_on = NameIs{"pensil"},
      .held_order = 100,
      .tool_arrow = "Arrow2",
      .drop_arrow = ArrowOverCounted{"cut", Counter2, 1, 4},
      .zones = CountedZones(Counter2, " pensil  debug ",
                     {{1, kChalkLowerLeft, {-3.637f, -1.058f}, "ChalkMove1"},
                      {2, kUpperRight, {1.9676f, 0.8584f}, "ChalkMove1"},
                      {3, kChalkLowerLeft, {-3.637f, -1.058f}, "ChalkMove2"},
                      {4, kUpperMiddle, {-0.4405f, 1.052f}, "ChalkMove2"}})};
  return chalk;
}

const WorkToolTraits& s2_Drag3::Traits() {
  static const WorkToolTraits cutter{
      .script = "scene2",
      .acts_on = NameIs{"cutter"},
      .held_order = 100,
      .tool_arrow = "Arrow3",
      .drop_arrow = ArrowOverCounted{"cut", Counter2, 1, 4},
      .zones = CountedZones(Counter2, " cutter  debug ",
                     {{1, kCutterLowerLeft, {-3.665f, -1.119f}, "DrillMove1"},
                      {2, kUpperRight, {1.944f, 0.8086f}, "DrillMove1"},
                      {3, kCutterLowerLeft, {-3.665f, -1.119f}, "DrillMove2"},
                      {4, kUpperMiddle, {-0.468f, 1.0095f}, "DrillMove2"}})};
  return cutter;
}

HANGAR_DRAG_TOOL_INFO(s2_Drag1, s2_Drag1::Traits());
HANGAR_DRAG_TOOL_INFO(s2_Drag2, s2_Drag2::Traits());
HANGAR_DRAG_TOOL_INFO(s2_Drag3, s2_Drag3::Traits());

}  // namespace hangar
