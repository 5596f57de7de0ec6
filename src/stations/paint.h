#pragma once
// The paint station (build index 14), the first half of level 8. The five body
// parts are painted one after the other: a hint arrow points at the part and
// its button is enabled; tapped, the colour bar slides in; a colour tapped,
// the bar slides out and the spray comes in, and the player sprays the part
// (s7_Drag1) until its paint layer is fully opaque; then the spray leaves and
// the next part is offered. After the fifth part the closing chain follows
// (StationScript); the next button carries the painted airplane "zandor1"
// into the finale.
#include <cstdint>

#include "stations/station_script.h"

namespace hangar {

class ParticleEffect;

class scene7 final : public StationScript {
  HANGAR_CLASS(scene7)
 public:
  scene7() : StationScript(7) {}

  int32_t counter = 0;            // the body part whose turn it is, 1 to 5; 6 once all are painted
  ParticleEffect* ps = nullptr;   // the spray jet "sprayP", tinted with the chosen colour

  // The part loop, five times: CallFunction -> BodyBtnTrue1 -> (tap on the
  // part) -> BodyButton -> BarIn -> (tap on a colour) -> SelectButton ->
  // BarOut -> SprayIn -> addDrag1 -> (spraying) -> SprayOut -> CallFunction.
  void CallFunction();
  void BodyBtnTrue1();
  void BodyButton(int32_t num);
  void BarIn();
  void SelectButton(int32_t num);
  void BarOut();
  void SprayIn();
  void addDrag1();
  void SprayOut();
  // The second half of play: "zandor1" survives the load of the finale.
  void sdsd();

 private:
  void StartStation() override;
  void SetColourButtons(bool enabled);
};

}  // namespace hangar
