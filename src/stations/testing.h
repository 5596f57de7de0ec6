#pragma once
// The testing station (build index 13), driven by three buttons shown one
// after the other. The lift button brings the lifter with the two engines,
// dragged one after the other onto the airplane; the start button puffs
// steam; the move button rocks the body, which then stays at a slight tilt
// while the man pushes his machine along it, working at three stops. The
// station's closing chain follows (StationScript).
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class scene11 final : public StationScript {
  HANGAR_CLASS(scene11)
 public:
  scene11() : StationScript(11) {}

  int32_t counter = 0;   // reset when the scene starts; the steps count nothing

  // The lifter and the engines.
  void LiftBtnShow();
  void LiftButton();
  void LiftMoveIn();
  void addDrag1();
  void addDrag2();
  void LiftMoveOut();
  // The start and move buttons.
  void StartBtnShow();
  void StartButton();
  void MoveBtnShow();
  void MoveButton();
  // The man's walk: in, three stops ("man2" shown at work), out.
  void ManIn();
  void Fill1();
  void ManMove2();
  void Fill2();
  void ManMove3();
  void Fill3();
  void ManMove4();

 private:
  void StartStation() override;
  void BeforeClosingLine() override;
  void ShowButton(const char* name);
  void TakeButton(const char* name);
  void Walk(Vec2 machineTo, Vec2 manTo, const char* then);
  void AtWork();
  void Walking();
};

}  // namespace hangar
