#pragma once
// The parental gate in front of what is for grown-ups only: the parents'
// corner and the store page. It asks a sum written in words ("seven plus
// five") whose answer has two digits, typed on a keypad of ten buttons; a
// wrong answer closes it. So a child's random taps pass about once in a
// hundred tries of two taps, and each try starts again from the scene.
//
// Scene objects: "gate" (the panel, inactive until asked; a shade in it catches
// every tap meant for the scene behind), "question" (its sum, drawn here),
// "answer" (the digits typed), "key0" .. "key9" (bound to `Digit` with the
// digit, 10 for 0) and "gateClose". In the main menu the menu's back key waits
// while the gate is open (its `check` is off), as for the privacy panel; the
// back key closes the gate as "gateClose" does.
#include <cstdint>
#include <string>

#include "platform/script.h"

namespace hangar {

class ParentalGate : public Script {
  HANGAR_CLASS(ParentalGate)
 public:
  // What the gate opens onto, the argument of `Ask`.
  static constexpr int32_t kCorner = 1, kRate = 2;

  // ---- Scene content: the step each purpose calls once the answer is right.
  ObjectRef cornerTarget;
  std::string cornerStep;
  ObjectRef rateTarget;
  std::string rateStep;

  // The back key while the gate is open: `CloseGate` once this frame's updates are done.
  void Update() override;

  void Ask(int32_t purpose);
  void Digit(int32_t key);
  void CloseGate();

  // The sum asked and its answer while the gate is open (for tests).
  const std::string& question() const { return question_; }
  int32_t answer() const { return answer_; }

  // The main menu's back key waits while something for grown-ups is open.
  static void SetMenuWaiting(World& world, bool waiting);

 private:
  void ShowText(std::string_view name, const std::string& text, float height);

  int32_t purpose_ = 0;
  int32_t answer_ = 0;
  std::string question_, typed_;
};

}  // namespace hangar
