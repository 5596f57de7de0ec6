/*
 * Brings the doors in one at a time, using `counter` both to count them and to name the one in
 * play. DoorIn counts and moves the next door, addDrag1 hands it to the player, and fitting it
 * calls DoorIn again.
 */
#include "stations/exterior.h"

#include "stations/exterior_tools.h"

namespace hangar {

namespace {
constexpr int kDoors = 11;
}  // namespace

void scene6::StartStation() {
  counter = 0;
  After(1, "DoorIn");
}

Object* scene6::Door() const { return Find(Numbered("door", counter)); }

void scene6::DoorIn() {
  // Must come before Door(), which builds the name from the new count.
  if (!CountNextPart(counter, kDoors, "Step20")) return;
  Move(Door(), {.x = -3.46f, .y = -2.42f}, 1.5).Ease(Ease::Linear).Then("addDrag1");
}

void scene6::addDrag1() { OfferTool<s6_Drag1>("Arrow1", Numbered("door", counter)); }

HANGAR_CLASS_INFO(scene6,
                  .steps = {HANGAR_STEP(scene6, DoorIn), HANGAR_STEP(scene6, addDrag1)},
                  .fields = {HANGAR_FIELD(scene6, counter)},
                  .uses = StationUses(6, {{"door", 1, kDoors}, {"Arrow1"}}),
                  .base = &StationScript::Info);

}  // namespace hangar
