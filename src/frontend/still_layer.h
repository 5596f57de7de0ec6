#pragma once
// Which part of a frame comes from a kept picture. The scene is drawn bottom up
// as a list of looks (what one sprite shows, where and how). The longest run of
// looks at the bottom that have stood unchanged for kStillFrames frames is drawn
// once and kept as a picture by a backend that can keep one; later frames put
// that picture back instead of redrawing it, for as long as those looks stay the
// same, and draw only the rest over it. Pixels come out the same as a full draw.
#include <cstddef>
#include <memory>
#include <vector>

#include "frontend/canvas.h"
#include "platform/art.h"
#include "platform/math.h"

namespace hangar::app {

// Everything that decides a sprite's pixels; a look that never compares equal
// (`moving`) stands for what changes every frame, such as a particle burst.
struct Look {
  std::shared_ptr<const Art> art;   // held, so that no other art can take its address
  int frame = 0;
  Affine toScreen;
  Color color;
  float fill = 1, scroll = 0;
  bool moving = false;

  bool operator==(const Look& other) const;
};

class StillLayer {
 public:
  static constexpr int kStillFrames = 1;   // a look the same as in the frame before

  struct Plan {
    size_t restored = 0;   // looks at the bottom that the kept picture holds
    size_t keepAt = 0;     // once this many are drawn, keep the picture (0: keep none)
  };

  // This frame's plan, from its looks in drawing order and the output's pixel scale.
  Plan Next(const std::vector<Look>& looks, float pixelScale);
  // The backend could not put back or keep its picture: nothing is kept.
  void Forget() { kept_.clear(); }

 private:
  std::vector<Look> last_, kept_;
  std::vector<int> stillFor_;   // frames each look of last_ has stood unchanged at its place
  float pixelScale_ = 0;
};

}  // namespace hangar::app
