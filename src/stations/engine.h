#pragma once
// The engine-assembling station (build index 12). Three bars come in one
// after the other with the engine's parts: three, three and one, each dragged
// onto its place on the engine, in any order. Between the second and the third
// bar the screw drops into place and the drill comes in; dropped on the screw
// it shakes with the machine sound, the screw shows driven in and the drill
// leaves. The station's closing chain follows (StationScript); its next button
// goes straight on to the testing station.
#include "stations/station_script.h"

namespace hangar {

class scene10 final : public StationScript {
  HANGAR_CLASS(scene10)
 public:
  scene10() : StationScript(10) {}

  // The first bar.
  void Bar_1_In();
  void addDrag1();
  void Bar_1_Out();
  // The second bar.
  void Bar_2_In();
  void addDrag2();
  void Bar_2_Out();
  // The screw and the drill.
  void Screw_Down();
  void Drill_In();
  void addDrag3();
  void Drill_Shake();
  void Screw_Show();
  void Drill_Back();
  void Drill_Out();
  // The third bar.
  void Bar_3_In();
  void addDrag4();
  void Bar_3_Out();

 private:
  void StartStation() override;
  void BarIn(const char* bar, const char* then);
  void BarOut(const char* bar, double seconds, const char* then);
  void MakePartsDraggable(int first, int last);
};

}  // namespace hangar
