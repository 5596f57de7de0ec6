#pragma once
// Drawing triangles and labels in the screen's pixels (y down), for any
// backend. Untextured triangles are gathered into batches, opaque and
// translucent ones apart, and handed to the backend together; a label or a
// box flushes the batch first, so the order of drawing holds.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/mesh.h"
#include "platform/math.h"

namespace hangar::app {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Keeps upright rectangles upright (no turn but by right angles of 180 degrees, no shear).
  bool Upright() const { return b == 0 && c == 0; }
  // This map after `inner`.
  Affine operator*(const Affine& inner) const;
  // The map back; the identity when this one flattens the plane.
  Affine Inverse() const;
  static Affine Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  // How long a unit step along local y becomes: the scale that labels are rasterised at.
  float ScaleY() const;
};

struct Rgba8 {
  uint8_t r, g, b, a;
};

// A vertex as backends take it: screen pixels, 8-bit colour, texture coordinates.
struct ScreenVertex {
  Vec2 position;
  Rgba8 color;
  Vec2 uv;
};

// A text rasterised by the backend, white on clear (the vertex colours tint it).
struct LabelImage {
  int width = 0, height = 0;   // pixels
  int pixelSize = 0;           // the font size it was rasterised at (pixels per em)
};

// The font sizes labels are rasterised at: exact up to 16 pixels, then in steps
// of about a tenth, so that a pulsing button reuses a few; kSmallestLabelSize at least.
int RoundedLabelSize(float pixelSize);
inline constexpr int kSmallestLabelSize = 4;

// Part of an image drawn upright, scaled and perhaps mirrored but not turned:
// texel `texelFrom` lands on screen point `from`, texel `texelTo` on `to`
// (texels in the image's pixels, both whole).
struct ImagePart {
  const LabelImage* image = nullptr;
  Vec2 texelFrom, texelTo;
  Vec2 from, to;
  Rgba8 tint;
};

// What turns the canvas's output into pixels: the SDL renderer, or WebGL.
class DrawBackend {
 public:
  virtual ~DrawBackend() = default;
  // Triangles (three vertices each); `image` null for untextured ones. `blend`
  // is false when every vertex is opaque and no texture is used.
  virtual void Triangles(const std::vector<ScreenVertex>& triangles, const LabelImage* image, bool blend) = 0;
  // True when Box fills rectangles itself; else they come as two triangles each.
  virtual bool FillsBoxes() const = 0;
  // An upright rectangle between two corners (low: the smaller coordinates).
  virtual void Box(Vec2 low, Vec2 high, Rgba8 color) = 0;
  // An upright part of an image: a blit where the backend has one, far faster
  // than two textured triangles on the software renderer.
  virtual void Image(const ImagePart& part) = 0;
  // `text` rasterised at `pixelSize` (one of RoundedLabelSize's sizes), kept by
  // the backend; nullptr when there is nothing to draw (no font, empty text).
  virtual const LabelImage* Label(const std::string& text, int pixelSize) = 0;
  // The size drawn on, in the canvas's pixels, where a label reaching far beyond it
  // must keep only the texels that can show (the SDL software renderer overflows on
  // far points); none: labels are drawn whole.
  virtual Vec2 TargetSize() const { return {}; }
  // True when the backend can keep pictures of what is drawn so far, kPictures of them
  // in slots 0 to kPictures - 1, and later put one back in place of drawing it again.
  static constexpr int kPictures = 2;
  virtual bool KeepsPictures() const { return false; }
  // Keeps the picture as drawn so far in `slot`; false when it cannot.
  virtual bool KeepPicture(int /*slot*/) { return false; }
  // Puts the picture kept in `slot` in place of the whole target's; false when none fits the target.
  virtual bool RestorePicture(int /*slot*/) { return false; }
};

class Canvas {
 public:
  explicit Canvas(DrawBackend& backend) : backend_(backend) {}

  // Output pixels per logical unit: labels are rasterised at the output's resolution.
  void SetPixelScale(float scale) { pixelScale_ = scale; }

  void Triangles(const std::vector<MeshVertex>& triangles, const Affine& toScreen, Color tint);
  // The label's glyph quad (two triangles with texture coordinates; its first vertex the
  // top-left corner, its last the bottom-right) in the label's own units, y up; false when there is nothing to draw (no font, empty text, zero size).
  // A label reaching far beyond the backend's target keeps the whole texels that can
  // show: cut at whole texels, its image is mapped exactly by the software renderer,
  // which rounds each corner's texture coordinates to a texel.
  bool LabelQuad(const TextLabel& label, const Affine& toScreen, const LabelImage*& image,
                 std::vector<MeshVertex>& quad);
  void Textured(const std::vector<MeshVertex>& triangles, const LabelImage* image, const Affine& toScreen,
                Color tint);
  // The image between two opposite corners of a label's quad, where `toScreen` keeps it upright.
  void UprightImage(const MeshVertex& corner, const MeshVertex& opposite, const LabelImage* image,
                    const Affine& toScreen, Color tint);
  void Label(const TextLabel& label, const Affine& toScreen, Color tint);
  float pixelScale() const { return pixelScale_; }
  bool KeepsPictures() const { return backend_.KeepsPictures(); }
  // The backend's KeepPicture and RestorePicture, with what is gathered handed over first.
  bool KeepPicture(int slot);
  bool RestorePicture(int slot);
  // An upright rectangle between two screen points.
  void Box(Vec2 corner, Vec2 opposite, Color color);
  // Hands over what is gathered; call before presenting or reading pixels.
  void Flush();

 private:
  // Adds triangles to the batch, opening a new one where opacity changes.
  void Gather(const std::vector<ScreenVertex>& triangles);
  static void Append(const std::vector<MeshVertex>& triangles, const Affine& toScreen, Color tint,
                     std::vector<ScreenVertex>& out);

  DrawBackend& backend_;
  float pixelScale_ = 1;
  std::vector<ScreenVertex> batch_;
  bool batchOpaque_ = true;
  std::vector<ScreenVertex> converted_;
  std::vector<ScreenVertex> textured_;
  std::vector<MeshVertex> quad_;
};

}  // namespace hangar::app
