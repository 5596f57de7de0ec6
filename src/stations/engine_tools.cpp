/*
 * Sets up the engine station's drag tools as constant trait tables and counts the parts as they
 * land. A placed part raises the count in GameManager, and certain totals call the station step
 * that sends a bar away. The drill adds no logic of its own here: its drop zone names the step
 * that takes over.
 */
#include "stations/engine_tools.h"

#include "shell/game_manager.h"

namespace hangar {

namespace {
// The placement that empties each bar, and the step that sends the bar out.
struct BarDone {
  int32_t placed;
  const char* step;
};
// Totals since the count last stood at 0, so 6 means the second bar's three parts on top of the
// first bar's three.
constexpr BarDone kBarsDone[] = {{3, "Bar_1_Out"}, {6, "Bar_2_Out"}, {7, "Bar_3_Out"}};
constexpr int32_t kAllParts = 7;
}  // namespace

const PlacementToolTraits& s10_Drag1::Traits() {
  static const PlacementToolTraits part{
      .script = "scene10",
      .parts = {"chair", 1, kAllParts},
      .greetings = {{"chair1", "bestsound", "Hit1"},
                    {"chair2", "coolsound", "Hit2"},
                    {"chair3", "awesomesound", "spiral6"},
                    {"chair4", "goodworksound", "spiral5"},
                    {"chair5", "niceworksound", "Hit2"},
                    {"chair6", "didsound", "Hit5"},
                    {"chair7", "bestsound", "spiral2"}},
      .delete_collider = true};
  return part;
}

void s10_Drag1::OnPlaced() {
  // A reference, so both the increment and the reset below write straight to the shared count.
  int32_t& placed = GameManager::Instance(world()).BarCC;
  ++placed;
  for (const BarDone& bar : kBarsDone) {
    if (placed != bar.placed) continue;
    // Reached only through a matching row, so the last row's total must stay equal to kAllParts or
    // the count would not start again.
    if (placed == kAllParts) placed = 0;
    CallStep(bar.step);
    break;
  }
  Greet();
}

const WorkToolTraits& s10_Drag2::Traits() {
  static const WorkToolTraits drill{
      .script = "scene10",
      .acts_on = NameIs{"drill"},
      .held_order = 100,
      .tool_arrow = "Arrow2",
      .drop_arrow = ArrowOver{"screw1"},
      .arrows_cleared = {HintArrow::Down, HintArrow::Left, HintArrow::Right},
      .zones = {{.rect = {-1.9f, -2.4f, -0.437f, -1.042f},
                 .snap = {-1.4415f, -1.7855f},
                 .scale = Vec3{1, 1, 1},
                 .log = std::string(" drill 1  debug "),
                 .step = "Drill_Shake"}}};
  return drill;
}

HANGAR_DRAG_TOOL_INFO(s10_Drag1, s10_Drag1::Traits());
HANGAR_DRAG_TOOL_INFO(s10_Drag2, s10_Drag2::Traits());

}  // namespace hangar
