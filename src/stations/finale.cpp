/*
 * Flies the finished airplane out of the game's last scene and then offers the buttons. The steps
 * form a timed chain in which each one starts the next by name, first with the airplane attached
 * to the camera and then with the two moving apart. The buttons are switched off at the start and
 * come back on at the end of the flight.
 */
#include "stations/finale.h"

#include <string>

#include "kit/buttons.h"
#include "kit/uses.h"
#include "shell/level_table.h"

namespace hangar {

namespace {

constexpr const char* kButtons[] = {"replay", "home", "rateUs"};

// Each button is shown, and switched on and off.
std::vector<NameUse> ButtonUses() {
  std::vector<NameUse> buttons;
  for (const char* button : kButtons) buttons.push_back(uses::Button(button).With(Part::Sprite));
  return buttons;
}

}  // namespace

void scene12::StartStation() {
  // Off before anything else, so that a tap during the flight can't leave the scene halfway
  // through the chain.
  SetButtons(false);
  Object* airplane = FindQuiet(kAirplane);
  if (!airplane) {
    // Started on its own, or the paint station could not send it: nothing would fly.
    world().ContentFault("scene12: no airplane \"" + std::string(kAirplane) +
                         "\" came from the paint station; going to the level select");
    LoadScene(kLevelSelect);
    // Returning here keeps CameraMove1 from being queued, so the chain doesn't start.
    return;
  }
  airplane->SetLocalPosition({-9.6f, -4, 0});
  airplane->SetLocalScale({0.7f, 0.7f, 0});
  // As the camera's child the airplane rides along in CameraMove1 without a move of its own.
  if (Object* camera = CameraObject()) airplane->SetParent(camera);
  After(2, "CameraMove1");
}

void scene12::SetButtons(bool enabled) {
  for (const char* button : kButtons) SetButtonEnabled(world(), button, enabled);
}

void scene12::CameraMove1() { Move(CameraObject(), {.x = -4.8f, .y = -3.2f}, 6).Then("CameraMove2"); }

void scene12::CameraMove2() {
  // Detached before the second pan starts, or the camera would go on carrying the airplane while
  // it flies its own path.
  if (Object* airplane = Find(kAirplane)) airplane->SetParent(nullptr);
  // The flight starts 0.1 s into the 6 s pan, so both run side by side.
  After(0.1, "Rotate");
  Move(CameraObject(), {.x = 9.6f, .y = -3.2f}, 6);
}

void scene12::Rotate() {
  // ButtonsShow waits for this flight and not for the camera's pan.
  Move(kAirplane, {.x = 18, .y = 12}, 6).Then("ButtonsShow");
  // The Script:: prefix is needed because this class's own Rotate, which takes no arguments, hides
  // the inherited one.
  Script::Rotate(kAirplane, {.z = 25}, 1).Delay(0.1);
}

void scene12::ButtonsShow() {
  for (const char* button : kButtons) Show(button);
  ssf();
  particles();
}

void scene12::ssf() { SetButtons(true); }

void scene12::home() { LeaveFor(kSplash); }
void scene12::replay() { LeaveFor(kLevelSelect); }
void scene12::rateUs() { world().OpenAddress(storeAddress); }

void scene12::LeaveFor(int buildIndex) {
  if (Object* airplane = Find(kAirplane)) airplane->Destroy();
  LoadScene(buildIndex);
}

HANGAR_CLASS_INFO(scene12,
                  .steps = {HANGAR_STEP(scene12, CameraMove1), HANGAR_STEP(scene12, CameraMove2),
                            HANGAR_STEP(scene12, Rotate), HANGAR_STEP(scene12, ButtonsShow),
                            HANGAR_STEP(scene12, ssf), HANGAR_STEP(scene12, particles),
                            HANGAR_STEP(scene12, home), HANGAR_STEP(scene12, rateUs),
                            HANGAR_STEP(scene12, replay)},
                  .fields = {HANGAR_FIELD(scene12, storeAddress)},
                  .uses = StationUses(12, ButtonUses()));

}  // namespace hangar
