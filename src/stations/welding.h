#pragma once
// The welding station (build index 7). The airplane body comes down and five
// loose panels "body1" .. "body5" come in one after the other; the player
// places each on its marker on the body. The view pans right, the hammer comes
// in and, dropped on the body, hammers for a moment and leaves. The view pans
// back, and the welder is carried to five weld seams in turn; at each, sparks
// fly for 3 s and the welder goes back to its rest. After the fifth seam the
// welder leaves and the station's closing chain follows (StationScript).
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class scene4 final : public StationScript {
  HANGAR_CLASS(scene4)
 public:
  scene4() : StationScript(4) {}

  int32_t counter = 0;   // the panel in play, then the seam in play, 1 to 5; 0 between the phases

  // The panels, five times: PartsIn -> addDrag1 -> (placed) -> PartsIn.
  void BodyMoveDown();
  void PartsIn();
  void addDrag1();
  // The hammer.
  void CameraMove();
  void HammerIn();
  void addDrag2();
  void HammerRotate();
  void HammerStop();
  void HammerOut();
  // The seams, five times: WelderIn -> addDrag3 -> (reached) -> spark1 -> welderBack -> WelderIn.
  void CameraMove2();
  void WelderIn();
  void addDrag3();
  void spark1();
  void welderBack();
  void welderOut();

 private:
  void StartStation() override;
  void ShowBead();
};

}  // namespace hangar
