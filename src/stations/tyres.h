#pragma once
// The tyre fixing station (build index 8). Two tyres roll in one after the
// other to the foot of the airplane's stand; the player fits each onto its
// place under the airplane, where it is greeted with its own cheer and burst.
// The station's closing chain follows (StationScript).
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class scene5 final : public StationScript {
  HANGAR_CLASS(scene5)
 public:
  scene5() : StationScript(5) {}

  int32_t counter = 0;   // the tyre in play, 1 or 2; 0 before the first and after the second

  // The tyre loop, twice: TyreIn -> addDrag1 -> (fitted) -> TyreIn; the third
  // TyreIn ends it and Step20 follows 1 s later.
  void TyreIn();
  void addDrag1();

 private:
  void StartStation() override;
};

}  // namespace hangar
