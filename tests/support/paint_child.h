#pragma once
// A child at the paint station (build index 14), through pointer input only:
// tap the part the hint arrow points at, tap a colour on the bar, press the
// spray can, carry it to where the drop hint arrow points and hold it there
// until the part is painted. The finale tests use it to bring the painted
// airplane into the finale as the game does.
//
//   PaintChild child(game.world(), game.finger());
//   game.LoadScene(14);
//   child.PaintAll();
//   ASSERT_TRUE(child.WaitForNext());
//   child.TapNext();
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"

namespace hangar {

class PointerDriver;
class World;

class PaintChild {
 public:
  // The colour chosen for each part, palette entries 1 to 9.
  static constexpr std::array<int, 5> kColours = {1, 4, 7, 2, 9};

  PaintChild(World& world, PointerDriver& finger) : world_(world), finger_(finger) {}

  // The 20 parts the airplane "zandor1" carries into the finale, in the order they go under it.
  static std::vector<std::string> CarriedParts();

  // Each waits for what the screen shows; false when it did not come in time.
  bool WaitForPart(int part);      // its hint arrow shows and its button works
  bool WaitForColours();           // the bar is in and its buttons work
  bool WaitForSpray();             // "Arrow6" shows and the spray can be dragged
  bool WaitForNext();              // the next button has flown in

  void TapPart(int part);
  void TapColour(int colour);
  void TapNext();
  // Presses the spray; the drop hint arrow goes up.
  void PressSpray();
  // Moves the held spray so that it stands at `at` (its own position, not the finger's).
  void MoveSprayTo(Vec2 at);
  // Holds the spray where it is until the part is painted; false when it takes longer than 20 s.
  bool HoldUntilPainted();

  // The whole loop for one part, and for all five in turn.
  void PaintPart(int part, int colour);
  void PaintAll();

 private:
  World& world_;
  PointerDriver& finger_;
  Vec2 grab_;   // the spray's position minus the finger's, at the press
};

}  // namespace hangar
