#pragma once
// The canvas's output on an SDL renderer: triangles through SDL_RenderGeometry,
// boxes as filled rectangles, labels as SDL_ttf textures (copied where upright).
#include <SDL.h>

#include <array>
#include <compare>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/canvas.h"
#include "window/spans.h"
#include "window/text.h"

namespace hangar::app {

class SdlBackend final : public DrawBackend {
 public:
  // `target`: the surface a software renderer draws into, where the caller made it;
  // a software renderer on a window draws into the window's own.
  SdlBackend(SDL_Renderer* renderer, TextCache& text, SDL_Surface* target = nullptr);

  void Triangles(const std::vector<ScreenVertex>& triangles, const LabelImage* image, bool blend) override;
  bool FillsBoxes() const override { return true; }
  void Box(Vec2 low, Vec2 high, Rgba8 color) override;
  // A copy of the texture's part, mirrored where the corners say.
  void Image(const ImagePart& part) override;
  const LabelImage* Label(const std::string& text, int pixelSize) override;
  // The renderer's logical size, or its output's where it has none.
  Vec2 TargetSize() const override;
  // On the software renderer, where its pixels can be written straight (DirectTarget).
  bool KeepsPictures() const override { return software_; }
  bool KeepPicture(int slot) override;
  bool RestorePicture(int slot) override;
  // Clears the target before what is drawn next, unless a kept picture is put back first
  // (it covers the whole target); EndFrame does a clear still due.
  void ClearFirst(Rgba8 color);
  void EndFrame() { ClearIfDue(); }

 private:
  SDL_Renderer* renderer_;
  TextCache& text_;
  std::vector<int> order_;   // 0, 1, 2, ...
  // The renderer's pixels: its scale from the canvas's pixels, and the target's size in them.
  struct Pixels {
    float scaleX = 1, scaleY = 1;
    int width = 0, height = 0;
    // The canvas rectangle that the renderer fills as exactly these pixels.
    SDL_FRect Rect(int left, int top, int right, int bottom) const;
  };
  Pixels OutputPixels() const;
  void TrianglesAsRows(const std::vector<ScreenVertex>& triangles);
  void ClearIfDue();
  // Fills rects_ in one colour and empties it.
  void FillRects(Rgba8 color);
  // The surface that spans can be written straight into: the software renderer's own,
  // of 8-bit channels in 32-bit pixels, its canvas pixels the surface's one for one; else null.
  SDL_Surface* DirectTarget(const Pixels& pixels) const;
  // Writes spans_ in one colour into `surface` as the renderer would fill them as rectangles.
  void WriteSpans(SDL_Surface* surface, Rgba8 color);
  // Copies an upright part of a label into `surface` as the software renderer would: scaled
  // parts are scaled once and kept, then blended in as the renderer blends its own scaled
  // copy; false when the label's pixels are not at hand.
  bool CopyLabel(SDL_Surface* surface, const TextCache::Texture& label, const SDL_Rect& source, SDL_Rect target,
                 Rgba8 tint);
  SDL_Surface* Scaled(const TextCache::Texture& label, const SDL_Rect& source, int width, int height);

  // On the software renderer untextured triangles and boxes are filled as rows of
  // whole pixels (its triangles cost several times as much, and it blends each
  // through a scratch surface of its own), all by one rule, so that they meet.
  bool software_ = false;
  SDL_Surface* target_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_Vertex> cut_;
  std::vector<Span> spans_;
  SpanJoiner joiner_;
  std::vector<SDL_FRect> rects_;
  bool clearDue_ = false;
  Rgba8 clearColor_{};
  // Scaled parts of labels, by label, part and size, up to kScaledBytes of pixels in all.
  struct ScaledKey {
    const LabelImage* label;
    int x, y, w, h, width, height;
    auto operator<=>(const ScaledKey&) const = default;
  };
  struct FreeSurface {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  std::map<ScaledKey, std::unique_ptr<SDL_Surface, FreeSurface>> scaled_;
  size_t scaledBytes_ = 0;
  // A kept picture: the target's bytes, and the surface and pixel format they fit.
  struct Picture {
    std::vector<Uint8> bytes;
    const SDL_Surface* of = nullptr;
    Uint32 format = 0;
  };
  std::array<Picture, kPictures> pictures_;
};

}  // namespace hangar::app
