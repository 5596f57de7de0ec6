/*
 * Runs a chain of steps, each naming the next: Start waits 0.3 s, MaskMove slides the mask and
 * Particles waits 1 s before Next1 loads the menu. The names must match the steps listed at the
 * end.
 */
#include "shell/splash.h"

#include "kit/uses.h"
#include "shell/level_table.h"

namespace hangar {

void loading::Start() { After(0.3, "MaskMove"); }

void loading::Update() { KeepLandscape(); }

void loading::MaskMove() {
  Move("mask", {.x = 5, .y = -2.402f}).Speed(1.45).Delay(1).Then("Particles");
}

void loading::Particles() { After(1, "Next1"); }

void loading::Next1() {
  Log(" Loading Scene ..... Completed ");
  LoadScene(kMainMenu);
}

HANGAR_CLASS_INFO(loading,
                  .steps = {HANGAR_STEP(loading, MaskMove), HANGAR_STEP(loading, Particles),
                            HANGAR_STEP(loading, Next1)},
                  .fields = {}, .uses = {uses::Object("mask")});

}  // namespace hangar
