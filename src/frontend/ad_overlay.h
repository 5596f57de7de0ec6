#pragma once
// The placeholders of the simulated ad SDK over the game, in the screen's
// pixels: a strip across the top while a banner shows, and a card over the
// whole screen with a close button while a full-screen ad shows (the SDK
// pauses game time meanwhile). Presses on either go to the ad, not the game.
#include "frontend/canvas.h"
#include "platform/ad_sdk.h"
#include "platform/math.h"

namespace hangar::app {

inline constexpr const char* kAdLabel = "Advertisement (simulated)";

struct AdLayout {
  explicit AdLayout(Vec2 screen);
  bool InBanner(Vec2 point) const;
  bool OnCloseButton(Vec2 point) const;

  Vec2 screen;
  float bannerHeight;
  Vec2 closeCenter;
  float closeRadius;
};

void DrawAds(Canvas& canvas, const ads::Sdk& sdk, Vec2 screen);

// A press at a screen point: true when an ad takes it. On the full-screen ad's
// close button the ad closes (its callbacks come on the SDK's next pump).
bool AdTakesPress(ads::Sdk& sdk, Vec2 screen, Vec2 point);

}  // namespace hangar::app
