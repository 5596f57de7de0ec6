#pragma once
// The intro (build index 16), watched rather than played. The two wings of
// the workshop door swing open, the man walks in through the doorway and
// stops, his standing picture takes over, the text pops up, and 4 s later the
// next button flies in; its tap leads to the level select and unlocks nothing
// (StationScript's closing chain).
#include "stations/station_script.h"

namespace hangar {

class scene0 final : public StationScript {
  HANGAR_CLASS(scene0)
 public:
  scene0() : StationScript(0) {}

  // DoorOpen -> (2.2 s) ManIn -> (end of the walk) Step20.
  void DoorOpen();
  void ManIn();

 private:
  void StartStation() override;
  // The man stops and stands, and the text pops up.
  void BeforeClosingLine() override;
};

}  // namespace hangar
