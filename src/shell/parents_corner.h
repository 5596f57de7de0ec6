#pragma once
// The parents' corner of the main menu: behind a parental gate, the music,
// the sounds and full screen on or off, "open all levels" and "start over"
// (each after a confirmation). The menu's rate link goes through the same gate.
//
// The gate asks a sum written in words ("seven plus five") whose answer has two
// digits, typed on a keypad of ten buttons; a wrong answer closes it. So a
// child's random taps pass about once in a hundred tries of two taps, and
// each try starts again from the menu. While the gate or the corner is open the
// menu's back key waits (its `check` is off), as for the privacy panel.
//
// Scene objects: "gate" (the gate's panel, inactive until asked; a shade in it
// catches every tap meant for the menu), "question" (its sum, drawn here),
// "answer" (the digits typed), "key0" .. "key9" (bound to `Digit` with the
// digit, 10 for 0), "gateClose"; "corner" (the panel, inactive until opened),
// "musicToggle", "soundsToggle", "fullToggle" (art frames "on" and "off"),
// "confirm" (inactive until asked) with "confirmText" (frames "open" and
// "reset"), and the buttons bound to the steps below.
#include <cstdint>
#include <string>

#include "platform/script.h"

namespace hangar {

class ParentsCorner : public Script {
  HANGAR_CLASS(ParentsCorner)
 public:
  // What the gate opens onto, the argument of `Ask`.
  static constexpr int32_t kCorner = 1, kRate = 2;

  void Start() override;

  // The gate, for the corner (kCorner) or the store page (kRate).
  void Ask(int32_t purpose);
  void Digit(int32_t key);
  void CloseGate();

  void Music();
  void Sounds();
  void FullScreen();
  void OpenAll();
  void StartOver();
  void ConfirmYes();
  void ConfirmNo();
  void CloseCorner();

  // The gate's sum and answer while it is open (for tests).
  const std::string& question() const { return question_; }
  int32_t answer() const { return answer_; }

 private:
  void SetMenuWaiting(bool waiting);
  void ShowText(std::string_view name, const std::string& text, float height);
  void ShowToggles();
  void Toggle(std::string_view key, bool fallback);

  int32_t purpose_ = 0;
  int32_t answer_ = 0;
  std::string question_, typed_;
  enum class Confirming { Nothing, OpenAll, StartOver } confirming_ = Confirming::Nothing;
};

}  // namespace hangar
