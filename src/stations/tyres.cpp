/*
 * Brings the two tyres in one after the other through the steps TyreIn and addDrag1, which share a
 * counter, and hands over to Step20 when none is left.
 */
#include "stations/tyres.h"

#include "kit/uses.h"
#include "stations/tyres_tools.h"

namespace hangar {

namespace {
constexpr PartsLoop kTyres{.prefix = "tyre", .parts = 2, .comesTo = {-3.078f, -2.68f}, .comeIn = 1};
}  // namespace

void scene5::StartStation() {
  counter = 0;
  After(1, "TyreIn");
}

// The two names are the ways on: addDrag1 for a tyre that has come in, Step20 after the last.
void scene5::TyreIn() { BringNextPart(counter, kTyres, "addDrag1", "Step20"); }

void scene5::addDrag1() { OfferPart<s5_Drag1>("Arrow1", kTyres, counter); }

HANGAR_CLASS_INFO(scene5,
                  .steps = {HANGAR_STEP(scene5, TyreIn), HANGAR_STEP(scene5, addDrag1)},
                  .fields = {HANGAR_FIELD(scene5, counter)},
                  .uses = StationUses(5, {uses::Object("tyre", 1, kTyres.parts), uses::Sprite("Arrow1")}),
                  .base = &StationScript::Info);

}  // namespace hangar
