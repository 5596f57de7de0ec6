// Which looks of a frame come from kept pictures: a picture put back holds
// exactly the looks it stands for, and a look that changes now and then low in
// the drawing order costs, after its first change, only the drawing from it up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frontend/still_layer.h"

namespace hangar::app {
namespace {

// A backend's pictures as the looks drawn when each was kept.
struct Pictures {
  std::vector<Look> slots[DrawBackend::kPictures];

  // Draws a frame by the plan; the first look drawn, or -1 when a picture put back
  // does not hold the frame's looks under it.
  int Draw(const StillLayer::Plan& plan, const std::vector<Look>& looks) {
    std::vector<Look> drawn;
    if (plan.restored > 0) {
      drawn = slots[plan.from];
      if (drawn.size() != plan.restored || !std::equal(drawn.begin(), drawn.end(), looks.begin())) return -1;
    }
    for (size_t i = plan.restored; i <= looks.size(); ++i) {
      for (const StillLayer::Keep& keep : plan.keeps)
        if (keep.at == i && i > 0) slots[keep.slot] = drawn;
      if (i < looks.size()) drawn.push_back(looks[i]);
    }
    return static_cast<int>(plan.restored);
  }
};

// Eight looks: the light at 2 changes frame every 15 frames, the look at 5 every
// 40; the one at 6 moves every frame.
std::vector<Look> Scene(const std::shared_ptr<const Art>& art, int frame) {
  std::vector<Look> looks(8);
  for (size_t i = 0; i < looks.size(); ++i) {
    looks[i].art = art;
    looks[i].toScreen = Affine::Translation(static_cast<float>(i), 0);
  }
  looks[2].frame = frame / 15 % 2;
  looks[5].frame = frame / 40 % 2;
  looks[6].toScreen.tx = 100 + static_cast<float>(frame);
  return looks;
}

TEST(StillLayer, PicturesPutBackHoldTheirLooksAndALookChangingNowAndThenRedrawsFromItUp) {
  const auto art = std::make_shared<const Art>();
  StillLayer still;
  Pictures pictures;
  for (int frame = 0; frame < 200; ++frame) {
    const std::vector<Look> looks = Scene(art, frame);
    const int from = pictures.Draw(still.Next(looks, 1), looks);
    ASSERT_GE(from, 0) << "frame " << frame << ": a picture put back holds other looks";
    // The light's first change is drawn whole; after it, a change draws from the
    // light up in its frame and the next (a look is still once it stood one frame),
    // and the other frames from the moving look up.
    const auto changedAt = [](int f) { return f % 15 == 0 || f % 40 == 0; };
    const bool changed = changedAt(frame) || changedAt(frame - 1);
    if (frame > 15) {
      EXPECT_GE(from, changed ? 2 : 6) << "frame " << frame;
    }
  }
}

TEST(StillLayer, ANewPixelScaleOrAForgottenPictureDrawsTheFrameWhole) {
  const auto art = std::make_shared<const Art>();
  StillLayer still;
  Pictures pictures;
  for (int frame = 0; frame < 50; ++frame) pictures.Draw(still.Next(Scene(art, frame), 1), Scene(art, frame));
  EXPECT_EQ(pictures.Draw(still.Next(Scene(art, 50), 2), Scene(art, 50)), 0);
  pictures.Draw(still.Next(Scene(art, 51), 2), Scene(art, 51));
  still.Forget();
  EXPECT_EQ(pictures.Draw(still.Next(Scene(art, 52), 2), Scene(art, 52)), 0);
}

}  // namespace
}  // namespace hangar::app
