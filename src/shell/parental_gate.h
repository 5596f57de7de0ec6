#pragma once
// The parental gate in front of what is for grown-ups only: the parents'
// corner and the store page. It asks a sum written in words ("sixty-four plus
// fifty-nine") whose answer has three digits, typed on a keypad of ten
// buttons. A wrong answer closes it, and then it stays shut for a while: 30 s
// after the first wrong answer, twice as long after each further one in a row,
// 10 min at most. The wrong answers in a row are kept in the preference store,
// so a new run waits too. So a child's random taps pass about once in a
// thousand tries of three taps, and the tries come ever more rarely.
//
// Scene objects: "gate" (the panel, inactive until asked; a shade in it catches
// every tap meant for the scene behind), "prompt" (what to do, or that the gate
// waits), "question" (its sum), "answer" (the digits typed), all three drawn
// here, "key0" .. "key9" (bound to `Digit` with the digit, 10 for 0; shown only
// while a question is asked) and "gateClose". In the main menu the menu's back
// key waits while the gate is open (its `check` is off), as for the privacy
// panel; the back key closes the gate as "gateClose" does.
#include <cstdint>
#include <string>
#include <string_view>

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

  // The preference key of the wrong answers in a row.
  static constexpr std::string_view kMissesKey = "ParentGateMisses";

  // The sum asked and its answer while the gate is open (0 and empty while it waits).
  const std::string& question() const { return question_; }
  int32_t answer() const { return answer_; }

  // The main menu's back key waits while something for grown-ups is open.
  static void SetMenuWaiting(World& world, bool waiting);

 private:
  // Whether the wait after a wrong answer still runs.
  bool ShutNow();
  // Counts a wrong answer and starts the wait, or ends both after a right one.
  void Remember(bool right);
  void ShowText(std::string_view name, const std::string& text, float height, Color ink);

  int32_t purpose_ = 0;
  int32_t answer_ = 0;
  bool shut_ = false;
  std::string question_, typed_;
};

}  // namespace hangar
