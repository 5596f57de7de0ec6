#pragma once
// The seats station (build index 11), the second half of level 6. Five seats
// come in one after the other to the same waiting place and the player drops
// each on its place along the cabin wall; then the station's closing chain
// follows (StationScript), whose next button opens level 7.
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class scene9 final : public StationScript {
  HANGAR_CLASS(scene9)
 public:
  scene9() : StationScript(9) {}

  int32_t counter = 0;   // the seat in play, 1 to 5; 0 before the first and after the fifth

  // The seat loop, five times: ChairsIn -> addDrag1 -> (drop) -> ChairsIn; then Step20.
  void ChairsIn();
  void addDrag1();

 private:
  void StartStation() override;
};

}  // namespace hangar
