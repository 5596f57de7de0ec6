#pragma once
// The interior-decoration station (build index 10), the first half of level
// 6. Eleven chairs come in one after the other to the same waiting place in
// the aisle and the player drops each on its place in the cabin. Then the
// drill comes in four times; dropped on the screw in play it shakes with a
// machine sound, the screw shows driven in, and the drill goes back to rest.
// After the fourth screw the drill leaves and the station's closing chain
// follows (StationScript); its next button goes straight on to the seats.
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class scene8 final : public StationScript {
  HANGAR_CLASS(scene8)
 public:
  scene8() : StationScript(8) {}

  // The chair in play (1 to 11), then the screw in play (1 to 4); 0 between
  // the two phases and after the last screw.
  int32_t counter = 0;

  // The chair loop, eleven times: ChairsIn -> addDrag1 -> (drop) -> ChairsIn.
  void ChairsIn();
  void addDrag1();
  // The screw loop, four times: DrillIn -> addDrag2 -> (drop) -> DrillShake ->
  // ScrewShow -> DrillBack -> DrillIn; then DrillOut -> Step20.
  void DrillIn();
  void addDrag2();
  void DrillShake();
  void ScrewShow();
  void DrillBack();
  void DrillOut();

 private:
  void StartStation() override;
};

}  // namespace hangar
