/*
 * Draws the ad placeholders and decides which presses they take. Drawing and press handling each
 * build an AdLayout from the screen size and both ask for the full-screen ad before the banner, so
 * the picture and the touch areas agree. The layout counts y downwards from the top, while the
 * drawing code works with y up and flips it back through YUp.
 */
#include "frontend/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace hangar::app {
namespace {

// Proportions of a 1280x720 screen: a 50-pixel strip, a close button of radius 30.
constexpr float kBannerShare = 50.0f / 720, kCloseShare = 30.0f / 720, kCloseInset = 2.2f;
constexpr Color kBannerColor{0.96f, 0.96f, 0.9f, 1}, kBannerEdge{0.6f, 0.6f, 0.55f, 1};
constexpr Color kBackdrop{0.06f, 0.08f, 0.14f, 0.97f}, kCardColor{0.99f, 0.97f, 0.9f, 1};
constexpr Color kInk{0.2f, 0.2f, 0.25f, 1}, kCloseColor{0.9f, 0.35f, 0.3f, 1}, kWhite{1, 1, 1, 1};

// Screen pixels with y up, so that the shapes and labels of the art's kind can be used.
Affine YUp(Vec2 screen) { return {1, 0, 0, -1, 0, screen.y}; }

// The edge goes into the list after the fill, so it paints over it. With edgeWidth 0 there is no
// outline and the edge colour has no effect.
void Rect(Canvas& canvas, const Affine& frame, Vec2 center, Vec2 size, float radius, Color fill, Color edge,
          float edgeWidth) {
  std::vector<MeshVertex> triangles;
  const std::vector<Vec2> outline = RoundedRectOutline(center, size, radius);
  FillPolygon(outline, fill, triangles);
  if (edgeWidth > 0) StrokePolyline(outline, true, edgeWidth, edge, triangles);
  canvas.Triangles(triangles, frame, Color::White());
}

void DrawBanner(Canvas& canvas, const AdLayout& layout) {
  const Affine frame = YUp(layout.screen);
  const float h = layout.bannerHeight, w = layout.screen.x;
  // With y up the strip hangs from the top: on a 720-pixel screen its centre is y = 695, which YUp
  // turns into 25.
  const Vec2 center{w / 2, layout.screen.y - h / 2};
  Rect(canvas, frame, center, {w, h}, 0, kBannerColor, kBannerEdge, 0);
  Rect(canvas, frame, {center.x, layout.screen.y - h}, {w, h * 0.04f}, 0, kBannerEdge, kBannerEdge, 0);
  canvas.Label({kAdLabel, center, h * 0.45f, kInk}, frame, Color::White());
}

void DrawFullScreen(Canvas& canvas, const AdLayout& layout) {
  const Affine frame = YUp(layout.screen);
  const Vec2 s = layout.screen, middle{s.x / 2, s.y / 2};
  Rect(canvas, frame, middle, s, 0, kBackdrop, kBackdrop, 0);
  const Vec2 card{s.x * 0.62f, s.y * 0.6f};
  Rect(canvas, frame, middle, card, s.y * 0.04f, kCardColor, kWhite, s.y * 0.006f);
  canvas.Label({kAdLabel, {middle.x, middle.y + card.y * 0.12f}, s.y * 0.07f, kInk}, frame, Color::White());
  canvas.Label({"Close it with the button in the corner", {middle.x, middle.y - card.y * 0.14f}, s.y * 0.035f, kInk},
               frame, Color::White());

  // The layout's y is flipped here because the frame flips it again: 66 from the top becomes 654,
  // then 66 on screen.
  const Vec2 close{layout.closeCenter.x, s.y - layout.closeCenter.y};
  const float r = layout.closeRadius;
  std::vector<MeshVertex> triangles;
  const std::vector<Vec2> circle = EllipseOutline(close, {2 * r, 2 * r});
  FillPolygon(circle, kCloseColor, triangles);
  StrokePolyline(circle, true, r * 0.12f, kWhite, triangles);
  // At radius 30 each arm runs 12.6 pixels both ways, so its tip lies about 18 from the centre,
  // inside the circle.
  const float arm = r * 0.42f;
  StrokePolyline({{close.x - arm, close.y - arm}, {close.x + arm, close.y + arm}}, false, r * 0.2f, kWhite, triangles);
  StrokePolyline({{close.x - arm, close.y + arm}, {close.x + arm, close.y - arm}}, false, r * 0.2f, kWhite, triangles);
  canvas.Triangles(triangles, frame, Color::White());
}

}  // namespace

// All sizes follow the height. At 1280x720 the banner is 50 high and the close button sits at
// (1214, 66) with radius 30, leaving 36 pixels to the top and right edges.
AdLayout::AdLayout(Vec2 size)
    : screen(size),
      bannerHeight(size.y * kBannerShare),
      closeCenter{size.x - kCloseInset * size.y * kCloseShare, kCloseInset * size.y * kCloseShare},
      closeRadius(size.y * kCloseShare) {}

// The far edges are left out: with a 50-pixel strip, y = 49.9 is inside and y = 50 is not.
bool AdLayout::InBanner(Vec2 point) const {
  return point.x >= 0 && point.x < screen.x && point.y >= 0 && point.y < bannerHeight;
}

bool AdLayout::OnCloseButton(Vec2 point) const {
  return std::hypot(point.x - closeCenter.x, point.y - closeCenter.y) <= closeRadius;
}

void DrawAds(Canvas& canvas, const ads::Sdk& sdk, Vec2 screen) {
  const AdLayout layout(screen);
  if (sdk.FullScreenShowing()) {
    DrawFullScreen(canvas, layout);
  } else if (sdk.BannerShowing()) {
    DrawBanner(canvas, layout);
  }
}

bool AdTakesPress(ads::Sdk& sdk, Vec2 screen, Vec2 point) {
  const AdLayout layout(screen);
  if (sdk.FullScreenShowing()) {
    if (layout.OnCloseButton(point)) sdk.CloseFullScreen();
    // The full-screen ad takes presses that miss the close button too, so none reaches the game
    // beneath.
    return true;
  }
  return sdk.BannerShowing() && layout.InBanner(point);
}

}  // namespace hangar::app
