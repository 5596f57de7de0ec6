/*
 * Draws the scene, then the ads on top, through one canvas; the closing flush hands over triangles
 * still gathered there.
 */
#include "frontend/frame_drawing.h"

#include "frontend/ad_overlay.h"
#include "platform/ad_sdk.h"

namespace hangar::app {

void FrameDrawing::Draw(World& world, float pixelScale) {
  canvas_.SetPixelScale(pixelScale);
  scene_.Draw(world);
  if (const ads::Sdk* sdk = world.ads())
    DrawAds(canvas_, *sdk, {static_cast<float>(world.screen().width), static_cast<float>(world.screen().height)});
  canvas_.Flush();
}

}  // namespace hangar::app
