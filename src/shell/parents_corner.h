#pragma once
// The parents' corner of the main menu, opened through the parental gate
// (shell/parental_gate.h): the music, the sounds and full screen on or off,
// "open all levels" and "start over" (each after a confirmation). While it is
// open the menu's back key waits.
//
// Scene objects: "corner" (the panel, inactive until opened; a shade in it
// catches every tap meant for the menu), "musicToggle", "soundsToggle",
// "fullToggle" (art frames "on" and "off"), "confirm" (inactive until asked)
// with "confirmText" (frames "open" and "reset"), and the buttons bound to the
// steps below. The back key answers "no" to an open confirmation, or else
// closes the open corner, as its close button does.
#include "platform/script.h"

namespace hangar {

class ParentsCorner : public Script {
  HANGAR_CLASS(ParentsCorner)
 public:
  void Start() override;
  void Update() override;

  void Open();
  void Music();
  void Sounds();
  void FullScreen();
  void OpenAll();
  void StartOver();
  void ConfirmYes();
  void ConfirmNo();
  void CloseCorner();

 private:
  void ShowToggles();
  // Turns off what is on, and on what is off.
  void Toggle(std::string_view key, bool on);

  enum class Confirming { Nothing, OpenAll, StartOver } confirming_ = Confirming::Nothing;
};

}  // namespace hangar
