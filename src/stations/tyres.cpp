/*
 * Brings the tyres in one at a time and offers each to the player; the drag tool calls TyreIn
 * again once a tyre is fitted, which closes the loop.
 */
#include "stations/tyres.h"

#include "stations/tyres_tools.h"

namespace hangar {

namespace {
constexpr int kTyres = 2;
}  // namespace

void scene5::StartStation() {
  counter = 0;
  After(1, "TyreIn");
}

Object* scene5::Tyre() const { return Find(Numbered("tyre", counter)); }

void scene5::TyreIn() {
  // Must come before Tyre(), which builds its name from counter: 0 becomes 1, so tyre1 moves
  // first.
  if (!CountNextPart(counter, kTyres, "Step20")) return;
  Move(Tyre(), {.x = -3.078f, .y = -2.68f}, 1).Ease(Ease::Linear).Then("addDrag1");
}

void scene5::addDrag1() { OfferTool<s5_Drag1>("Arrow1", Numbered("tyre", counter)); }

HANGAR_CLASS_INFO(scene5,
                  .steps = {HANGAR_STEP(scene5, TyreIn), HANGAR_STEP(scene5, addDrag1)},
                  .fields = {HANGAR_FIELD(scene5, counter)},
                  .uses = StationUses(5, {{"tyre", 1, kTyres}, {"Arrow1"}}),
                  .base = &StationScript::Info);

}  // namespace hangar
