#pragma once
// The molding station (build index 4). The view pans left and six moulds
// "balti1" .. "balti6" come in one after the other; each one the player drops
// on its place tilts, its piece flies spinning onto the body, and the mould
// straightens and leaves. Then the view pans back to the body, the heating
// button "gol" is enabled, and its tap heats the body: "hotLayer" grows over
// it and slowly fades while "CoolLayer" fades in. The station's closing chain
// follows (StationScript).
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class scene1 final : public StationScript {
  HANGAR_CLASS(scene1)
 public:
  scene1() : StationScript(1) {}

  int32_t counter = 0;   // the mould in play, 1 to 6; 0 before the first and after the sixth

  // The mould loop, six times: BaltiIn -> addDrag -> (drop) -> BaltiRotate ->
  // PieceMove -> BaltiSeedha -> BaltiOut -> BaltiIn.
  void CameraMove1();
  void BaltiIn();
  void addDrag();
  void BaltiRotate();
  void PieceMove();
  void BaltiSeedha();
  void BaltiOut();
  // The heating.
  void CameraMove2();
  void GolBtnTrue();
  void GolBtn();
  void HotScale();
  void CoolLayer();
  // The fade routine: after `duration` seconds, one step of the fade, again
  // every 0.035 s until "hotLayer" has faded below alpha 0; then Step20 1 s later.
  void speed(float duration);

 private:
  void StartStation() override;
  Object* Mould() const;
  Object* Piece() const;
};

}  // namespace hangar
