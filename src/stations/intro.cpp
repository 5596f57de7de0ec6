/*
 * Plays the opening scene on timers, without input: the doors turn, the man walks in, and Step20
 * starts the closing chain.
 */
#include "stations/intro.h"

#include "kit/uses.h"

namespace hangar {

void scene0::StartStation() { After(1, "DoorOpen"); }

void scene0::DoorOpen() {
  Rotate("door1", {.y = 70}, 2).Delay(0.1);
  Rotate("door2", {.y = -140}, 2).Delay(0.1);
  // The wings wait 0.1 s and turn for 2 s, so they are still at 2.1 s, just before the man
  // appears.
  After(2.2, "ManIn");
}

void scene0::ManIn() {
  Show("man");
  Hide("man2");
  Move("man", {.x = -1.048f, .y = -0.776f}, 3).Then("Step20");
  PlayAnimation("man");
}

// Swaps the walking picture for the standing one before the text grows.
void scene0::BeforeClosingLine() {
  StopAnimation("man");
  Hide("man");
  Show("man2");
  Scale("text", {.x = 1, .y = 1}, 0.75).Ease(Ease::OutBounce);
}

HANGAR_CLASS_INFO(scene0, .steps = {HANGAR_STEP(scene0, DoorOpen), HANGAR_STEP(scene0, ManIn)}, .fields = {},
                  .uses = StationUses(0, {uses::Object("door1"), uses::Object("door2"),
                                          uses::Animation("man").With(Part::Sprite), uses::Sprite("man2"),
                                          uses::Object("text")}),
                  .base = &StationScript::Info);

}  // namespace hangar
