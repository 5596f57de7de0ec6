#pragma once
// Scrolling decorations, attached by scene content.
#include "platform/script.h"

namespace hangar {

// Slides the object along its own axes every frame; with the start values it
// moves left at 3 units per second.
class ScrollScript : public Script {
  HANGAR_CLASS(ScrollScript)
 public:
  Vec2 speed{3, 0};        // distance per second along each axis
  Vec2 direction{-1, 0};   // sign or weight per axis
  void Update() override;
};

// Scrolls its sprite's art sideways, `speed` widths per second, and plays the
// particle effect of "collision" above the background.
class bgScrollling : public Script {
  HANGAR_CLASS(bgScrollling)
 public:
  float speed = 0;         // texture cycles per second (scene content)
  Vec2 savedOffset;        // the art's offset found when the component started
  void Start() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace hangar
