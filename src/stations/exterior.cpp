/*
 * Feeds the doors to the player one at a time through a single counter: DoorIn brings in the next
 * door and addDrag1 makes that same door draggable.
 */
#include "stations/exterior.h"

#include "kit/uses.h"
#include "stations/exterior_tools.h"

namespace hangar {

namespace {
constexpr PartsLoop kDoors{.prefix = "door", .parts = 11, .comesTo = {-3.46f, -2.42f}, .comeIn = 1.5};
}  // namespace

void scene6::StartStation() {
  counter = 0;
  After(1, "DoorIn");
}

// With the doors used up, Step20 follows in place of addDrag1.
void scene6::DoorIn() { BringNextPart(counter, kDoors, "addDrag1", "Step20"); }

void scene6::addDrag1() { OfferPart<s6_Drag1>("Arrow1", kDoors, counter); }

HANGAR_CLASS_INFO(scene6,
                  .steps = {HANGAR_STEP(scene6, DoorIn), HANGAR_STEP(scene6, addDrag1)},
                  .fields = {HANGAR_FIELD(scene6, counter)},
                  .uses = StationUses(6, {uses::Object("door", 1, kDoors.parts), uses::Sprite("Arrow1")}),
                  .base = &StationScript::Info);

}  // namespace hangar
