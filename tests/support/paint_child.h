#pragma once
// A child at the paint station (build index 14), through pointer input only:
// tap the part the hint arrow points at, tap a colour on the bar, press the
// spray can, carry it to where the drop hint arrow points and hold it there
// until the part is painted. The finale tests use it to bring the painted
// airplane into the finale as the game does.
//
//   PaintChild child(game);
//   game.LoadScene(14);
//   child.PaintAll();
//   ASSERT_TRUE(child.WaitForNext());
//   child.TapNext();
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/script.h"
#include "support/game_harness.h"

namespace hangar {

class PaintChild {
 public:
  // The colour chosen for each part, palette entries 1 to 9.
  static constexpr std::array<int, 5> kColours = {1, 4, 7, 2, 9};

  explicit PaintChild(GameHarness& game) : game_(game) {}

  // The 20 parts the airplane "zandor1" carries into the finale, in the order they go under it.
  static std::vector<std::string> CarriedParts();

  Object& Named(const std::string& name);
  float AlphaOf(const std::string& name) { return Named(name).sprite()->color.a; }
  Vec2 WorldAt(const std::string& name);
  // The middle of the object's box collider, where a finger would touch it.
  Vec2 TouchPoint(const std::string& name);

  // Each waits for what the screen shows; false when it did not come in time.
  bool WaitForPart(int part);      // its hint arrow shows and its button works
  bool WaitForColours();           // the bar is in and its buttons work
  bool WaitForSpray();             // "Arrow6" shows and the spray can be dragged
  bool WaitForNext();              // the next button has flown in

  void TapPart(int part) { game_.finger().Tap(TouchPoint(Numbered("body", part))); }
  void TapColour(int colour) { game_.finger().Tap(TouchPoint(Numbered("btn", colour))); }
  void TapNext() { game_.finger().Tap(TouchPoint("next")); }
  // Presses the spray; the drop hint arrow goes up.
  void PressSpray();
  // Moves the held spray so that it stands at `at` (its own position, not the finger's).
  void MoveSprayTo(Vec2 at);
  // Where the drop hint arrow points: half a unit below it.
  Vec2 DropHintTip();
  // Holds the spray where it is until the part is painted; false when it takes longer than 20 s.
  bool HoldUntilPainted();

  // The whole loop for one part, and for all five in turn.
  void PaintPart(int part, int colour);
  void PaintAll();

 private:
  GameHarness& game_;
  Vec2 grab_;   // the spray's position minus the finger's, at the press
};

}  // namespace hangar
