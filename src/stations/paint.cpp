/*
 * Leads the player through painting the airplane part by part. For each part, CallFunction raises
 * the counter and enables the part's button, its tap brings in the colour bar, the chosen colour
 * tints the layer and the spray, and the spray can is then offered for dragging. The part and the
 * colour picked are kept in GameManager, along with the palette. SprayOut closes the round by
 * calling CallFunction again.
 */
#include "stations/paint.h"

#include <array>
#include <string>

#include "kit/buttons.h"
#include "kit/uses.h"
#include "shell/game_manager.h"
#include "stations/paint_tools.h"

namespace hangar {

namespace {

constexpr int kColours = 9;

// Palette entries 1 to 9, as 8-bit red, green and blue.
constexpr std::array<std::array<int, 3>, kColours> kPalette{{{255, 1, 1},
                                                             {240, 255, 0},
                                                             {131, 20, 91},
                                                             {220, 0, 255},
                                                             {153, 29, 173},
                                                             {125, 95, 245},
                                                             {0, 45, 255},
                                                             {0, 213, 255},
                                                             {0, 255, 55}}};

}  // namespace

void scene7::StartStation() {
  counter = 0;
  Object* jet = Find("sprayP");
  // Stays null when there is no such object; SelectButton checks for that before it sets the
  // colour.
  ps = jet ? jet->particles() : nullptr;
  for (int entry = 1; entry <= kColours; ++entry) {
    // The palette array starts at 0 while the colour numbers start at 1, so entry 1 reads row 0.
    // Its 255, 1, 1 becomes about 1, 0.004, 0.004 with full alpha.
    const auto& [r, g, b] = kPalette[static_cast<size_t>(entry - 1)];
    GameManager::Instance(world()).clr[static_cast<size_t>(entry)] = {r / 255.0f, g / 255.0f, b / 255.0f, 1};
  }
  SetColourButtons(false);
  for (int part = 1; part <= kPaintedParts; ++part) DisableButton(world(), Numbered("body", part));
  // Has to come last: it enables the first part's button, which the loop above would switch off
  // again.
  CallFunction();
}

void scene7::SetColourButtons(bool enabled) {
  for (int entry = 1; entry <= kColours; ++entry) SetButtonEnabled(world(), Numbered("btn", entry), enabled);
}

void scene7::CallFunction() {
  ++counter;
  // The counter is raised before the test, so it ends one above the number of parts; StartStation
  // sets it back to 0.
  if (counter > kPaintedParts) {
    After(1, "Step20");
    return;
  }
  BodyBtnTrue1();
}

void scene7::BodyBtnTrue1() {
  Show(Numbered("Arrow", counter));
  EnableButton(world(), Numbered("body", counter));
}

void scene7::BodyButton(int32_t num) {
  // Remembered for SelectButton, which uses it to find the layer to tint.
  GameManager::Instance(world()).BodyCounter = num;
  Hide(Numbered("Arrow", counter));
  // Goes by the counter and not by num; the two agree as long as each button passes its own
  // number, since one part is enabled at a time.
  DisableButton(world(), Numbered("body", counter));
  BarIn();
}

void scene7::BarIn() {
  Move("bar", {.x = 0.77f, .y = -2.57f}, 0.2);
  // The buttons work as soon as the bar starts its 0.2 s slide, without waiting for it to arrive.
  SetColourButtons(true);
}

void scene7::SelectButton(int32_t num) {
  // A number off the palette is turned away before anything changes, so the buttons stay on and
  // the player can still choose.
  if (num < 1 || num > kColours) {
    world().ContentFault("scene7: SelectButton " + std::to_string(num) + " names no colour of the palette (1 to 9)");
    return;
  }
  GameManager& game = GameManager::Instance(world());
  game.ColorCounter = num;
  const Color colour = game.clr[static_cast<size_t>(num)];
  if (ps) ps->startColor = colour;
  // The tint goes on with alpha 0, so the chosen colour doesn't show on the part yet.
  if (Object* layer = Find(Numbered("b", game.BodyCounter))) SetColour(*layer, {colour.r, colour.g, colour.b, 0});
  // Off again at once, so that a round takes one colour and BarOut isn't started twice.
  SetColourButtons(false);
  BarOut();
}

void scene7::BarOut() {
  PlayParticles("spiral6");
  // The spray can comes in only when the bar has finished its 0.1 s drop.
  Move("bar", {.y = -5.42f}, 0.1).Then("SprayIn");
}

void scene7::SprayIn() { Move("spray", {.x = -2.47f, .y = -2.36f}, 1).Then("addDrag1"); }

void scene7::addDrag1() { OfferTool<s7_Drag1>("Arrow6", "spray"); }

void scene7::SprayOut() {
  PlaySound("coolsound");
  PlayParticles("spiral2");
  // The next part waits until the spray can has left, which keeps the rounds from overlapping.
  Move("spray", {.y = -8.42f}, 1).Then("CallFunction");
}

void scene7::sdsd() { KeepAirplaneAndLoad(); }

// BodyButton and SelectButton are the listed steps that take a number: the part's and the
// colour's.
HANGAR_CLASS_INFO(scene7,
                  .steps = {HANGAR_STEP(scene7, CallFunction), HANGAR_STEP(scene7, BodyBtnTrue1),
                            HANGAR_STEP(scene7, BodyButton), HANGAR_STEP(scene7, BarIn),
                            HANGAR_STEP(scene7, SelectButton), HANGAR_STEP(scene7, BarOut),
                            HANGAR_STEP(scene7, SprayIn), HANGAR_STEP(scene7, addDrag1),
                            HANGAR_STEP(scene7, SprayOut), HANGAR_STEP(scene7, sdsd)},
                  .fields = {HANGAR_FIELD(scene7, counter)},
                  .uses = StationUses(7, {uses::Button("body", 1, kPaintedParts),
                                          uses::Sprite("b", 1, kPaintedParts),
                                          uses::Sprite("Arrow", 1, 6),
                                          uses::Sprite("Arrow"),
                                          uses::Object("bar"),
                                          uses::Button("btn", 1, kColours),
                                          uses::Object("spray"),
                                          uses::Particles("sprayP"),
                                          uses::Sound("click"),
                                          uses::Sound("spraysound"),
                                          uses::Sound("coolsound"),
                                          uses::Particles("spiral6"),
                                          uses::Particles("spiral2")}),
                  .base = &StationScript::Info);

}  // namespace hangar
