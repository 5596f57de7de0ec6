#include "frontend/still_layer.h"

#include <algorithm>
#include <utility>

namespace hangar::app {
namespace {

// How many looks at the bottom of `looks` the kept ones are, as far as they go.
size_t SameAtTheBottom(const std::vector<Look>& kept, const std::vector<Look>& looks) {
  const size_t most = std::min(kept.size(), looks.size());
  return static_cast<size_t>(std::mismatch(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(most),
                                           looks.begin())
                                 .first -
                             kept.begin());
}

}  // namespace

bool Look::operator==(const Look& other) const {
  const Affine& p = toScreen;
  const Affine& q = other.toScreen;
  return !moving && !other.moving && art == other.art && frame == other.frame && p.a == q.a && p.b == q.b &&
         p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty && color == other.color && fill == other.fill &&
         scroll == other.scroll;
}

void StillLayer::Forget() {
  for (std::vector<Look>& kept : kept_) kept.clear();
}

StillLayer::Plan StillLayer::Next(const std::vector<Look>& looks, float pixelScale) {
  if (pixelScale != pixelScale_) {
    last_.clear();
    Forget();
    pixelScale_ = pixelScale;
  }
  std::vector<int> stillFor(looks.size(), 0);
  size_t still = 0;   // the looks at the bottom that all stood still long enough
  for (size_t i = 0; i < looks.size(); ++i) {
    if (i < last_.size() && looks[i] == last_[i]) stillFor[i] = stillFor_[i] + 1;
    if (still == i && stillFor[i] >= kStillFrames) still = i + 1;
  }
  stillFor_ = std::move(stillFor);
  last_ = looks;

  Plan plan;
  std::vector<Look>& stillPicture = kept_[kStill];
  std::vector<Look>& under = kept_[kUnderRestless];
  const size_t stillFits = SameAtTheBottom(stillPicture, looks);
  if (!stillPicture.empty() && stillFits == stillPicture.size()) {
    plan = {stillFits, kStill, {}};
  } else {
    if (!under.empty() && SameAtTheBottom(under, looks) == under.size()) {
      plan = {under.size(), kUnderRestless, {}};
    } else {
      // The look at `stillFits` changed after it was kept: what lies under it is kept
      // on its own, drawn in this frame anyway.
      under.clear();
      if (stillFits > 0) {
        under.assign(looks.begin(), looks.begin() + static_cast<std::ptrdiff_t>(stillFits));
        plan.keeps[0] = {stillFits, kUnderRestless};
      }
    }
    stillPicture.clear();
  }
  // Where the picture under the restless look is kept now, it serves as the still one too.
  if (still > std::max(plan.restored, plan.keeps[0].at)) {
    plan.keeps[1] = {still, kStill};
    stillPicture.assign(looks.begin(), looks.begin() + static_cast<std::ptrdiff_t>(still));
  }
  return plan;
}

}  // namespace hangar::app
