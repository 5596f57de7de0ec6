/*
 * Opens the parents' corner through the real window: a game harness is asked the gate's question
 * first, and its answer is then typed key by key, each tap confirmed by its sound in the trace.
 */
#include "support/window_menu.h"

#include <string>

#include "shell/parental_gate.h"
#include "support/game_harness.h"

namespace hangar::app {

int FirstGateAnswer() {
  GameHarness game;
  game.LoadScene(2);
  game.RunSeconds(0.1);
  ParentalGate& gate = *game.world().Find("parentalGate")->Get<ParentalGate>();
  gate.Ask(ParentalGate::kCorner);
  return gate.answer();
}

Vec2 GateKey(char digit) {
  // '7' gives 6, the second key of the lower row at (-1.7, -2.55); '0' gives 9, the last one.
  const int key = digit == '0' ? 9 : digit - '1';
  return {-3.4f + 1.7f * static_cast<float>(key % 5), key < 5 ? -1.15f : -2.55f};
}

::testing::AssertionResult TapButton(XSession& x, Vec2 world, const std::string& button) {
  const std::string heard = " sound " + button + " play";
  // Counted before the tap, so an earlier tap's sound is not taken for this one's.
  const size_t before = x.Count(heard);
  if (!x.Tap(world) || !x.WaitFor(heard, before + 1))
    return ::testing::AssertionFailure() << "one tap on " << button << " was not heard\n" << x.Report();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult OpenParentsCorner(XSession& x) {
  const std::string answer = std::to_string(FirstGateAnswer());
  if (auto tapped = TapButton(x, kMenuParents, "parents"); !tapped) return tapped;
  char last = 0;
  for (const char digit : answer) {
    const std::string key = std::string("key") + digit;
    if (digit == last) {
      // The wait runs in game time from the latest sound of this same key.
      const double typed = TimeOf(x.Holding(" sound " + key + " play").back());
      if (!x.AwaitGameTime(typed + kButtonRearm + 0.1, kMenuNowhere)) return ::testing::AssertionFailure() << x.Report();
    }
    if (auto tapped = TapButton(x, GateKey(digit), key); !tapped) return tapped;
    last = digit;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace hangar::app
