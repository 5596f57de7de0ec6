/*
 * Feeds the seats one at a time through a loop of two steps, ChairsIn and addDrag1, that share one
 * counter and pass control by step name until Step20 takes over.
 */
#include "stations/seats.h"

#include "kit/uses.h"
#include "stations/seats_tools.h"

namespace hangar {

namespace {
constexpr PartsLoop kSeats{.prefix = "chair", .parts = 5, .comesTo = {-2.8943f, -1.576f}, .comeIn = 1};
}  // namespace

void scene9::StartStation() {
  counter = 0;
  After(1, "ChairsIn");
}

void scene9::ChairsIn() { BringNextPart(counter, kSeats, "addDrag1", "Step20"); }

void scene9::addDrag1() { OfferPart<s9_Drag1>("Arrow1", kSeats, counter); }

// The seat names are counted from kSeats.parts, so changing the loop's length changes the declared
// names too.
HANGAR_CLASS_INFO(scene9, .steps = {HANGAR_STEP(scene9, ChairsIn), HANGAR_STEP(scene9, addDrag1)},
                  .fields = {HANGAR_FIELD(scene9, counter)},
                  .uses = StationUses(9, {uses::Object("chair", 1, kSeats.parts), uses::Sprite("Arrow1")}),
                  .base = &StationScript::Info);

}  // namespace hangar
