/*
 * Runs one counted loop: ChairsIn brings a seat, addDrag1 offers the tool on it, and the tool's
 * drop calls ChairsIn again.
 */
#include "stations/seats.h"

#include "stations/seats_tools.h"

namespace hangar {

namespace {
constexpr int kSeats = 5;
}  // namespace

void scene9::StartStation() {
  counter = 0;
  After(1, "ChairsIn");
}

Object* scene9::Seat() const { return Find(Numbered("chair", counter)); }

void scene9::ChairsIn() {
  // The sixth call finds no seat left, sets the counter back to 0 and books Step20 for 1 s later.
  if (!CountNextPart(counter, kSeats, "Step20")) return;
  Move(Seat(), {.x = -2.8943f, .y = -1.576f}, 1).Ease(Ease::Linear).Then("addDrag1");
}

void scene9::addDrag1() { OfferTool<s9_Drag1>("Arrow1", Numbered("chair", counter)); }

HANGAR_CLASS_INFO(scene9, .steps = {HANGAR_STEP(scene9, ChairsIn), HANGAR_STEP(scene9, addDrag1)},
                  .fields = {HANGAR_FIELD(scene9, counter)},
                  .uses = StationUses(9, {{"chair", 1, kSeats}, {"Arrow1"}}), .base = &StationScript::Info);

}  // namespace hangar
