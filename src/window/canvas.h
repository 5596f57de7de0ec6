#pragma once
// Drawing triangles and labels through SDL_RenderGeometry, in the renderer's
// logical coordinates. Untextured triangles are gathered into batches, opaque
// and translucent ones apart, and sent together; a label flushes the batch
// first, so the order of drawing holds.
#include <SDL.h>

#include <vector>

#include "window/mesh.h"
#include "window/text.h"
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

class Canvas {
 public:
  Canvas(SDL_Renderer* renderer, TextCache& text);

  SDL_Renderer* renderer() const { return renderer_; }
  // Output pixels per logical unit: labels are rasterised at the output's resolution.
  void SetPixelScale(float scale) { pixelScale_ = scale; }

  void Triangles(const std::vector<MeshVertex>& triangles, const Affine& toScreen, Color tint);
  // The label's glyph quad (two triangles with texture coordinates) in the label's own
  // units, y up; false when there is nothing to draw (no font, empty text, zero size).
  // A label reaching far beyond the target keeps only the whole texels that can show:
  // cut at whole texels, its texture is mapped exactly by the software renderer, which
  // rounds each corner's texture coordinates to a texel.
  bool LabelQuad(const TextLabel& label, const Affine& toScreen, SDL_Texture*& texture,
                 std::vector<MeshVertex>& quad);
  void Textured(const std::vector<MeshVertex>& triangles, SDL_Texture* texture, const Affine& toScreen, Color tint);
  void Label(const TextLabel& label, const Affine& toScreen, Color tint);
  // An upright rectangle between two screen points.
  void Box(Vec2 corner, Vec2 opposite, Color color);
  // Sends what is gathered; call before presenting or reading pixels.
  void Flush();

 private:
  void Append(const std::vector<MeshVertex>& triangles, const Affine& toScreen, Color tint,
              std::vector<SDL_Vertex>& out) const;
  // Sends triangles as a list with an index of its own: without one, SDL's software renderer
  // looks for pairs of triangles to fill as rectangles, and loses or misplaces some.
  // Triangles reaching far outside the target are cut to it first: the software renderer's
  // rasteriser overflows on points far away and crashes.
  void Send(const std::vector<SDL_Vertex>& triangles, SDL_Texture* texture);

  SDL_Renderer* renderer_;
  TextCache& text_;
  float pixelScale_ = 1;
  std::vector<int> order_;   // 0, 1, 2, ...
  // The software renderer cuts a triangle's points down to whole pixels, but a
  // rectangle's corner and size each: rectangles go there with their corners cut
  // down already, so that they meet each other and the triangles beside them.
  bool wholePixelBoxes_ = false;
  std::vector<SDL_Vertex> batch_;
  bool batchOpaque_ = true;
  std::vector<SDL_Vertex> converted_;
  std::vector<SDL_Vertex> textured_;
  std::vector<MeshVertex> quad_;
  std::vector<SDL_Vertex> cut_;
};

}  // namespace hangar::app
