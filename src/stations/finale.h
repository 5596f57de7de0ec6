#pragma once
// The finale (build index 15), the second half of level 8 and the end of the
// game. The airplane "zandor1" that the paint station carried over rides with
// the camera along the runway, then flies off up and to the right while the
// camera pans on; once it has gone, the buttons home, rate and replay show
// and work. Home and replay destroy the airplane before they leave, so that
// the next play of level 8 brings a fresh one. Without an airplane (the
// finale started on its own) it reports one content fault and goes to the
// level select. The finale shares only the
// celebration and the per-frame rule of the station frame.
#include <string>

#include "stations/station_script.h"

namespace hangar {

class scene12 final : public StationScript {
  HANGAR_CLASS(scene12)
 public:
  scene12() : StationScript(12) {}

  std::string storeAddress;   // the game's store page, opened by the rate button

  // The chain: CameraMove1 -> CameraMove2 -> Rotate -> ButtonsShow (ssf, particles).
  void CameraMove1();
  void CameraMove2();
  void Rotate();
  void ButtonsShow();
  void ssf();
  // The buttons.
  void home();
  void rateUs();
  void replay();

 private:
  void StartStation() override;
  void SetButtons(bool enabled);
  void LeaveFor(int buildIndex);
};

}  // namespace hangar
