/*
 * Drives the parents' panel straight from the preference store: no setting is cached here, so a
 * press reads the stored value, writes the opposite and redraws the toggles from the store. The
 * two level actions only note the request in `confirming_` and show the confirmation; ConfirmYes
 * carries it out. Opening and closing both pass through ConfirmNo, so no earlier request stays
 * pending.
 */
#include "shell/parents_corner.h"

#include <string>

#include "kit/uses.h"
#include "shell/level_table.h"
#include "shell/parent_settings.h"
#include "shell/parental_gate.h"

namespace hangar {

namespace {

void ShowFrame(Object* object, std::string_view frame) {
  if (!object || !object->sprite() || !object->sprite()->art) return;
  object->sprite()->SetFrame(object->sprite()->art->FrameNumber(std::string(frame)));
}

}  // namespace

void ParentsCorner::Start() { ShowToggles(); }

// As the gate's (shell/parental_gate.cpp): the step runs once this frame's updates are done.
void ParentsCorner::Update() {
  const Object* corner = FindQuiet("corner");
  if (!corner || !corner->activeSelf() || !world().BackKeyReleased()) return;
  const Object* confirm = FindQuiet("confirm");
  // One press undoes one layer: with a confirmation open it only dismisses that, and a second
  // press closes the corner.
  After(0, confirm && confirm->activeSelf() ? "ConfirmNo" : "CloseCorner");
}

// ---------------------------------------------------------------- the corner

void ParentsCorner::Open() {
  ShowToggles();
  ConfirmNo();
  SetActive("corner", true);
  ParentalGate::SetMenuWaiting(world(), true);
}

void ParentsCorner::ShowToggles() {
  const ParentSettings settings = ParentSettings::Read(world().prefs());
  ShowFrame(FindQuiet("musicToggle"), settings.music ? "on" : "off");
  ShowFrame(FindQuiet("soundsToggle"), settings.sounds ? "on" : "off");
  ShowFrame(FindQuiet("fullToggle"), settings.fullScreen ? "on" : "off");
}

void ParentsCorner::Toggle(std::string_view key, bool on) {
  // `on` is the state before the press. With no music key stored the read gives on, so the first
  // press stores 0 and the toggle shows "off".
  SetPref(key, on ? 0 : 1);
  ShowToggles();
}

void ParentsCorner::Music() { Toggle(ParentSettings::kMusicKey, ParentSettings::Read(world().prefs()).music); }
void ParentsCorner::Sounds() { Toggle(ParentSettings::kSoundsKey, ParentSettings::Read(world().prefs()).sounds); }
void ParentsCorner::FullScreen() {
  Toggle(ParentSettings::kFullScreenKey, ParentSettings::Read(world().prefs()).fullScreen);
}

void ParentsCorner::OpenAll() {
  confirming_ = Confirming::OpenAll;
  ShowFrame(Find("confirmText"), "open");
  SetActive("confirm", true);
}

void ParentsCorner::StartOver() {
  confirming_ = Confirming::StartOver;
  ShowFrame(Find("confirmText"), "reset");
  SetActive("confirm", true);
}

void ParentsCorner::ConfirmYes() {
  const int32_t value = confirming_ == Confirming::OpenAll ? 1 : 0;
  // `value` is 0 for Nothing as well, so without this test a call with no request pending would
  // write the same zeros as starting over.
  if (confirming_ != Confirming::Nothing) {
    // Counting from 2 leaves level 1 out of both actions: no lock key is written for it.
    for (int level = 2; level <= kLevelCount; ++level) SetPref(LockKeyOf(level), value);
  }
  ConfirmNo();
}

void ParentsCorner::ConfirmNo() {
  confirming_ = Confirming::Nothing;
  SetActive("confirm", false);
}

void ParentsCorner::CloseCorner() {
  ConfirmNo();
  SetActive("corner", false);
  ParentalGate::SetMenuWaiting(world(), false);
}

HANGAR_CLASS_INFO(ParentsCorner,
                  .steps = {HANGAR_STEP(ParentsCorner, Open), HANGAR_STEP(ParentsCorner, Music),
                            HANGAR_STEP(ParentsCorner, Sounds), HANGAR_STEP(ParentsCorner, FullScreen),
                            HANGAR_STEP(ParentsCorner, OpenAll), HANGAR_STEP(ParentsCorner, StartOver),
                            HANGAR_STEP(ParentsCorner, ConfirmYes), HANGAR_STEP(ParentsCorner, ConfirmNo),
                            HANGAR_STEP(ParentsCorner, CloseCorner)},
                  .fields = {},
                  .uses = {uses::Object("corner"), uses::Object("musicToggle"), uses::Object("soundsToggle"),
                           uses::Object("fullToggle"), uses::Object("confirm"), uses::Object("confirmText")});

}  // namespace hangar
