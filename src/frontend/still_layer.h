#pragma once
// Which part of a frame comes from kept pictures. The scene is drawn bottom up
// as a list of looks (what one sprite shows, where and how). The longest run of
// looks at the bottom that have stood unchanged for kStillFrames frames is drawn
// once and kept as a picture by a backend that can keep one; later frames put
// that picture back instead of redrawing it, for as long as those looks stay the
// same, and draw only the rest over it. Pixels come out the same as a full draw.
//
// A look low in the order that changes now and then (an animation at a few
// frames a second) would make every change a full draw. So when the still
// picture no longer fits at some look, the looks under it are kept as a second
// picture, the one under the restless look; its later changes put that one back
// and draw only from there up.
#include <array>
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

  // The backend's picture slots.
  static constexpr int kUnderRestless = 0;   // the looks under one that changed after it was kept
  static constexpr int kStill = 1;           // every look at the bottom standing still
  static_assert(kStill < DrawBackend::kPictures);

  struct Keep {
    size_t at = 0;   // once this many looks are drawn, keep the picture (0: keep none)
    int slot = 0;
  };
  struct Plan {
    size_t restored = 0;   // looks at the bottom that the kept picture in `from` holds
    int from = 0;
    std::array<Keep, 2> keeps;   // lower first
  };

  // This frame's plan, from its looks in drawing order and the output's pixel scale.
  Plan Next(const std::vector<Look>& looks, float pixelScale);
  // The backend could not put back or keep a picture: nothing is kept.
  void Forget();

 private:
  std::array<std::vector<Look>, DrawBackend::kPictures> kept_;   // the looks each slot's picture holds
  std::vector<Look> last_;
  std::vector<int> stillFor_;   // frames each look of last_ has stood unchanged at its place
  float pixelScale_ = 0;
};

}  // namespace hangar::app
