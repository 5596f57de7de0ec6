#pragma once
// The door and window cutting station (build index 6), the second half of
// level 2. One sheet, the airplane's side, comes down; the chalk "pensil"
// draws the door and five windows one after the other along the paths
// "path1" .. "path6", then the cutter runs along the same six paths and each
// piece "cut1" .. "cut6" falls away. For every line and every cut the tool
// comes in and waits with its hint arrow until the player drops it where the
// drop hint points. Then the sheet goes up and the closing chain follows
// (StationScript); its next button opens level 3.
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class scene3 final : public StationScript {
  HANGAR_CLASS(scene3)
 public:
  scene3() : StationScript(3) {}

  int32_t counter = 0;    // set to 0 at the start and not used further
  int32_t counter2 = 0;   // the line in play, 1 to 6 in each pass; 0 between the passes and at the end

  // The chalk pass, six times: ChalkIn1 -> addDrag2 -> (drop) -> ChalkMove1 -> ChalkBack1 -> ChalkIn1.
  void Sheet1_Move_Down();
  void DeParent1();
  void ChalkIn1();
  void addDrag2();
  void ChalkMove1();
  void ChalkBack1();
  void ChalkOut1();
  // The cutter pass, six times: DrillIn1 -> addDrag3 -> (drop) -> DrillMove1 ->
  // DrillBack1 -> MetalMove1 -> DrillIn1.
  void DrillIn1();
  void addDrag3();
  void DrillMove1();
  void DrillBack1();
  void MetalMove1();
  void DrillOut1();
  void Sheet1_Move_Up();

 private:
  void StartStation() override;
  // Counts a line and brings the tool in; past the sixth, `counter2` is 0 and
  // the tool leaves 0.5 s later without moving first.
  void CountLine(const ToolRest& tool, const char* next, const char* out);
};

}  // namespace hangar
