#pragma once
// The splash controller (build index 0): after a short pause the "mask" panel
// slides aside to reveal the title, then the main menu loads.
#include "platform/script.h"

namespace hangar {

class loading : public Script {
  HANGAR_CLASS(loading)
 public:
  void Start() override;
  void Update() override;

  void MaskMove();
  void Particles();
  void Next1();
};

}  // namespace hangar
