/*
 * Holds the trait tables for the interior station's chairs and drill. A dropped chair calls
 * ChairsIn for the next one, and a drill dropped in the right zone calls DrillShake. The station
 * and the drill share one number, GameManager's DrillCount, which selects the live zone and the
 * screw under the arrow.
 */
#include "stations/interior_tools.h"

#include "shell/game_manager.h"

namespace hangar {

namespace {

// Handed over by address, so the constant tables hold a way to read the count and not a number
// fixed when they were built.
int32_t DrillCount(World& world) { return GameManager::Instance(world).DrillCount; }

// A negative x scale flips the drill left to right.
constexpr Vec3 kUpright{1, 1, 1}, kMirrored{-1, 1, 1};

// Each screw's zone is live only while its number is in play.
DropZone Screw(int32_t number, Rect rect, Vec2 snap, Vec3 scale, std::string log) {
  // The same step serves each screw; the station tells from its own counter which one was driven.
  return {.rect = rect, .when = CounterIs{&DrillCount, number}, .snap = snap, .scale = scale, .log = std::move(log),
          .step = "DrillShake"};
}

}  // namespace

const PlacementToolTraits& s8_Drag1::Traits() {
  // Built once, on the first call, and returned by reference from then on.
  static const PlacementToolTraits chairs{
      .script = "scene8",
      .parts = {"chair", 1, 11},
      .tool_arrow = "Arrow1",
      .step = "ChairsIn",
      .greetings = {{"chair1", "bestsound", "Hit1"},
                    {"chair2", "coolsound", "Hit2"},
                    {"chair3", "awesomesound", "spiral6"},
                    {"chair4", "goodworksound", "spiral1"},
                    {"chair5", "funtasticsound", "Hit5"},
                    {"chair6", "niceworksound", "Hit4"},
                    {"chair7", "supersound", "spiral6"},
                    {"chair8", "didsound", "spiral2"},
                    {"chair9", "bestsound", "Hit1"},
                    {"chair10", "goodworksound", "Hit4"},
                    {"chair11", "bestsound", "spiral6"}}};
  return chairs;
}

const WorkToolTraits& s8_Drag2::Traits() {
  // The rectangles read left, bottom, right, top, and neighbouring ones overlap, so position alone
  // can't pick the screw. A drop at (-2.8, 1.5) lies inside the rectangles of both screw 1 and
  // screw 2; with DrillCount at 2 only the second zone counts.
  static const WorkToolTraits drill{
      .script = "scene8",
      .acts_on = NameIs{"drill"},
      .held_order = 100,
      .tool_arrow = "Arrow2",
      .drop_arrow = ArrowOverCounted{.prefix = "screw", .counter = &DrillCount, .first = 1, .last = 4, .dy = -0.65f},
      .press_arrow = HintArrow::Up,
      .arrows_cleared = {HintArrow::Down, HintArrow::Left, HintArrow::Right},
      .zones = {Screw(1, {-3.01f, -0.27f, -1.11f, 1.98f}, {-1.987f, 1.1186f}, kUpright, " drill 1  debug "),
                Screw(2, {-4.5f, 0.9f, -2.5f, 2.4f}, {-3.4719f, 1.5892f}, kUpright, " drill  2  debug "),
                Screw(3, {0.81f, 0.25f, 2.65f, 2.2f}, {1.6581f, 1.0914f}, kMirrored, " drill 3  debug "),
                Screw(4, {2.287f, 0.78f, 4.17f, 2.75f}, {3.0843f, 1.6036f}, kMirrored, " drill 4  debug ")}};
  return drill;
}

HANGAR_DRAG_TOOL_INFO(s8_Drag1, s8_Drag1::Traits());
HANGAR_DRAG_TOOL_INFO(s8_Drag2, s8_Drag2::Traits());

}  // namespace hangar
