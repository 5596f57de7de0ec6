#pragma once
// The exterior design station (build index 9). Eleven doors come in one after
// the other to the foot of the airplane; the player fits each onto its place
// on the airplane, where it is greeted with a cheer and a burst of its own.
// The station's closing chain follows (StationScript).
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class scene6 final : public StationScript {
  HANGAR_CLASS(scene6)
 public:
  scene6() : StationScript(6) {}

  int32_t counter = 0;   // the door in play, 1 to 11; 0 before the first and after the eleventh

  // The door loop, eleven times: DoorIn -> addDrag1 -> (fitted) -> DoorIn;
  // the twelfth DoorIn ends it and Step20 follows 1 s later.
  void DoorIn();
  void addDrag1();

 private:
  void StartStation() override;
};

}  // namespace hangar
