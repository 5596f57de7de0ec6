#pragma once
// The cutting station (build index 5), the first half of level 2. Two metal
// sheets come down one after the other, and each is worked in three passes:
// the hammer flattens its three marks "s1" .. "s6", the chalk "pensil" draws
// its two lines along the paths "path1" .. "path4", and the cutter runs along
// the same paths, after which each piece "cut1" .. "cut4" falls away. For
// every blow, line and cut the tool comes in and waits with its hint arrow
// until the player drops it where the drop hint points. After the second
// sheet the closing chain follows (StationScript); its next button goes
// straight on to the door and window cutting station.
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class scene2 final : public StationScript {
  HANGAR_CLASS(scene2)
 public:
  scene2() : StationScript(2) {}

  // The hammer blow in play: 1 to 3 on sheet 1, 4 to 6 on sheet 2; 3 between
  // the sheets, 0 after the second.
  int32_t counter = 0;
  // The line in play, for the chalk pass and again the cutter pass: 1 and 2 on
  // sheet 1, 3 and 4 on sheet 2. The passes leave 0, 2, 2, 0.
  int32_t counter2 = 0;

  // Sheet 1, then its three loops:
  //   HammerIn1 -> addDrag1 -> (drop) -> HammerRotate1 -> HammerStop1 -> HammerBack1 -> HammerIn1
  //   ChalkIn1 -> addDrag2 -> (drop) -> ChalkMove1 -> ChalkBack1 -> ChalkIn1
  //   DrillIn1 -> addDrag3 -> (drop) -> DrillMove1 -> DrillBack1 -> MetalMove1 -> DrillIn1
  void Sheet1_Move_Down();
  void DeParent1();
  void HammerIn1();
  void addDrag1();
  void HammerRotate1();
  void HammerStop1();
  void HammerBack1();
  void HammerOut1();
  void ChalkIn1();
  void addDrag2();
  void ChalkMove1();
  void ChalkBack1();
  void ChalkOut1();
  void DrillIn1();
  void addDrag3();
  void DrillMove1();
  void DrillBack1();
  void MetalMove1();
  void DrillOut1();
  void Sheet1_Move_Up();
  // Sheet 2, the same three loops with their own steps.
  void Sheet2_Move_Down();
  void DeParent2();
  void HammerIn2();
  void addDrag12();
  void HammerRotate2();
  void HammerStop2();
  void HammerBack2();
  void HammerOut2();
  void ChalkIn2();
  void addDrag22();
  void ChalkMove2();
  void ChalkBack2();
  void ChalkOut2();
  void DrillIn2();
  void addDrag32();
  void DrillMove2();
  void DrillBack2();
  void MetalMove2();
  void DrillOut2();
  void Sheet2_Move_Up();

 private:
  void StartStation() override;
  // What both sheets do alike, each continuing with the named step.
  void DeParent(int firstMark, int firstPiece, const char* next);
  void CountBlow(int last, int32_t leaves, const char* next, const char* out);
  void CountLine(int last, int32_t leaves, const ToolRest& tool, const char* next, const char* out);
  void HammerStop(const char* next);
  void ToolOut(const char* line, const char* tool, float x, const char* next);
  void ChalkDone(const char* sound, const char* particles, const char* next);
  void PieceFalls(const char* sound, const char* particles, const char* next);
};

}  // namespace hangar
