#include "frontend/still_layer.h"

#include <algorithm>
#include <utility>

namespace hangar::app {

bool Look::operator==(const Look& other) const {
  const Affine& p = toScreen;
  const Affine& q = other.toScreen;
  return !moving && !other.moving && art == other.art && frame == other.frame && p.a == q.a && p.b == q.b &&
         p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty && color == other.color && fill == other.fill &&
         scroll == other.scroll;
}

StillLayer::Plan StillLayer::Next(const std::vector<Look>& looks, float pixelScale) {
  if (pixelScale != pixelScale_) {
    last_.clear();
    kept_.clear();
    pixelScale_ = pixelScale;
  }
  std::vector<int> stillFor(looks.size(), 0);
  size_t still = 0;   // the looks at the bottom that all stood still long enough
  for (size_t i = 0; i < looks.size(); ++i) {
    if (i < last_.size() && looks[i] == last_[i]) stillFor[i] = stillFor_[i] + 1;
    if (still == i && stillFor[i] >= kStillFrames) still = i + 1;
  }
  Plan plan;
  if (!kept_.empty() && kept_.size() <= looks.size() && std::equal(kept_.begin(), kept_.end(), looks.begin())) {
    plan.restored = kept_.size();
  } else {
    kept_.clear();
  }
  if (still > plan.restored) {
    plan.keepAt = still;
    kept_.assign(looks.begin(), looks.begin() + static_cast<std::ptrdiff_t>(still));
  }
  stillFor_ = std::move(stillFor);
  last_ = looks;
  return plan;
}

}  // namespace hangar::app
