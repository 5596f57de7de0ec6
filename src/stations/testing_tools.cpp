/*
 * Sets up the engines' drag tool, whose landing calls a different station step for each engine and
 * then greets the player.
 */
#include "stations/testing_tools.h"

namespace hangar {

namespace {
// The step each engine's landing calls.
struct Next {
  const char* engine;
  const char* step;
};
constexpr Next kAfterLanding[] = {{"engine1", "addDrag2"}, {"engine2", "LiftMoveOut"}};
}  // namespace

const PlacementToolTraits& s11_Drag1::Traits() {
  static const PlacementToolTraits engine{
      .script = "scene11",
      .parts = {"engine", 1, 2},
      .greetings = {{"engine1", "bestsound", "spiral1"}, {"engine2", "coolsound", "spiral4"}},
      .delete_collider = true};
  return engine;
}

void s11_Drag1::OnPlaced() {
  // The step depends on which engine landed, so it is looked up by object name: engine1 leads to
  // addDrag2.
  for (const Next& next : kAfterLanding) {
    if (object().name() != next.engine) continue;
    CallStep(next.step);
    break;
  }
  Greet();
}

HANGAR_DRAG_TOOL_INFO(s11_Drag1, s11_Drag1::Traits());

}  // namespace hangar
