/*
 * Sends each pointer action to the ads or to the game's input, and traces those the game gets. The
 * press decides for the whole gesture: a pointer that an ad took stays in pointersOnAds_ until its
 * release.
 */
#include "frontend/pointer_router.h"

#include "frontend/ad_overlay.h"
#include "platform/ad_sdk.h"
#include "session/trace.h"

namespace hangar::app {
namespace {

std::string PointText(const World& world, Vec2 screen) {
  const Vec3 p = world.ScreenToWorld(screen);
  return FormatNumber(p.x) + " " + FormatNumber(p.y);
}

}  // namespace

void PointerRouter::Route(World& world, const PointerAction& action) {
  const double t = world.gameTime();
  switch (action.kind) {
    case PointerAction::Kind::Press:
      if (ads::Sdk* sdk = world.ads(); sdk && AdTakesPress(*sdk,
                                                           {static_cast<float>(world.screen().width),
                                                            static_cast<float>(world.screen().height)},
                                                           action.at)) {
        // Kept even when this press closes the ad, or the game would get moves and a release
        // without their press.
        pointersOnAds_.insert(action.pointer);
        return;
      }
      world.input().Press(action.pointer, action.at);
      if (traced_) traced_(t, "press " + PointText(world, action.at));
      return;
    case PointerAction::Kind::Move:
      if (pointersOnAds_.contains(action.pointer)) return;
      world.input().Move(action.pointer, action.at);
      if (traced_) traced_(t, "move " + PointText(world, action.at));
      return;
    case PointerAction::Kind::Release:
      // erase returns 1 for an ad's pointer, so this ends the gesture and frees the pointer for
      // its next press.
      if (pointersOnAds_.erase(action.pointer)) return;
      world.input().Release(action.pointer);
      if (traced_) traced_(t, "release");
      return;
  }
}

}  // namespace hangar::app
