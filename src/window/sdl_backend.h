#pragma once
// The canvas's output on an SDL renderer: triangles through SDL_RenderGeometry,
// boxes as filled rectangles, labels as SDL_ttf textures (copied where upright).
#include <SDL.h>

#include <string>
#include <vector>

#include "frontend/canvas.h"
#include "window/text.h"

namespace hangar::app {

class SdlBackend final : public DrawBackend {
 public:
  SdlBackend(SDL_Renderer* renderer, TextCache& text);

  void Triangles(const std::vector<ScreenVertex>& triangles, const LabelImage* image, bool blend) override;
  bool FillsBoxes() const override { return true; }
  void Box(Vec2 low, Vec2 high, Rgba8 color) override;
  // A copy of the texture's part, mirrored where the corners say.
  void Image(const ImagePart& part) override;
  const LabelImage* Label(const std::string& text, int pixelSize) override;
  // The renderer's logical size, or its output's where it has none.
  Vec2 TargetSize() const override;

 private:
  SDL_Renderer* renderer_;
  TextCache& text_;
  std::vector<int> order_;   // 0, 1, 2, ...
  // The software renderer cuts a triangle's points down to whole pixels, but a
  // rectangle's corner and size each: rectangles go there with their corners cut
  // down already, so that they meet each other and the triangles beside them.
  bool wholePixelBoxes_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_Vertex> cut_;
};

}  // namespace hangar::app
