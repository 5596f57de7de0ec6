#include "window/canvas.h"

#include <algorithm>
#include <cmath>

namespace hangar::app {
namespace {

constexpr size_t kBatchVertices = 3 * 20000;

Uint8 Channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace

Affine Affine::operator*(const Affine& inner) const {
  return {a * inner.a + c * inner.b,       b * inner.a + d * inner.b,       a * inner.c + c * inner.d,
          b * inner.c + d * inner.d,       a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

float Affine::ScaleY() const { return std::hypot(c, d); }

Canvas::Canvas(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {
  SDL_RendererInfo info;
  wholePixelBoxes_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void Canvas::Send(const std::vector<SDL_Vertex>& triangles, SDL_Texture* texture) {
  while (order_.size() < triangles.size()) order_.push_back(static_cast<int>(order_.size()));
  SDL_RenderGeometry(renderer_, texture, triangles.data(), static_cast<int>(triangles.size()), order_.data(),
                     static_cast<int>(triangles.size()));
}

void Canvas::Append(const std::vector<MeshVertex>& triangles, const Affine& toScreen, Color tint,
                    std::vector<SDL_Vertex>& out) const {
  out.reserve(out.size() + triangles.size());
  for (const MeshVertex& v : triangles) {
    const Vec2 p = toScreen.Apply(v.position);
    const Color c = v.color * tint;
    out.push_back({{p.x, p.y}, {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}, {v.uv.x, v.uv.y}});
  }
}

void Canvas::Triangles(const std::vector<MeshVertex>& triangles, const Affine& toScreen, Color tint) {
  if (tint.a <= 0) return;
  converted_.clear();
  Append(triangles, toScreen, tint, converted_);
  // Opaque triangles go without blending: the software renderer fills those in
  // place, where a blended one goes through a surface of its own.
  for (size_t i = 0; i + 2 < converted_.size(); i += 3) {
    const bool opaque = converted_[i].color.a == 255 && converted_[i + 1].color.a == 255 && converted_[i + 2].color.a == 255;
    if (opaque != batchOpaque_ || batch_.size() >= kBatchVertices) {
      Flush();
      batchOpaque_ = opaque;
    }
    batch_.insert(batch_.end(), converted_.begin() + static_cast<std::ptrdiff_t>(i),
                  converted_.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
}

void Canvas::Flush() {
  if (batch_.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  Send(batch_, nullptr);
  batch_.clear();
}

bool Canvas::LabelQuad(const TextLabel& label, const Affine& toScreen, SDL_Texture*& texture,
                       std::vector<MeshVertex>& quad) {
  const TextCache::Texture* glyphs = text_.Get(label.text, label.height * toScreen.ScaleY() * pixelScale_);
  if (!glyphs) return false;
  texture = glyphs->texture;
  // The texture is one line of the font at pixelSize pixels per em; the label's height is the em.
  const float unitsPerPixel = label.height / static_cast<float>(glyphs->pixelSize);
  const float hw = static_cast<float>(glyphs->width) * unitsPerPixel / 2;
  const float hh = static_cast<float>(glyphs->height) * unitsPerPixel / 2;
  const Vec2 c = label.center;
  const MeshVertex topLeft{{c.x - hw, c.y + hh}, label.color, {0, 0}};
  const MeshVertex topRight{{c.x + hw, c.y + hh}, label.color, {1, 0}};
  const MeshVertex bottomLeft{{c.x - hw, c.y - hh}, label.color, {0, 1}};
  const MeshVertex bottomRight{{c.x + hw, c.y - hh}, label.color, {1, 1}};
  quad = {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight};
  return true;
}

void Canvas::Textured(const std::vector<MeshVertex>& triangles, SDL_Texture* texture, const Affine& toScreen,
                      Color tint) {
  if (tint.a <= 0 || triangles.empty()) return;
  Flush();
  textured_.clear();
  Append(triangles, toScreen, tint, textured_);
  Send(textured_, texture);
}

void Canvas::Box(Vec2 corner, Vec2 opposite, Color color) {
  if (color.a <= 0) return;
  Flush();
  if (wholePixelBoxes_) {
    corner = {std::trunc(corner.x), std::trunc(corner.y)};
    opposite = {std::trunc(opposite.x), std::trunc(opposite.y)};
  }
  const SDL_FRect rect{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y), std::fabs(opposite.x - corner.x),
                       std::fabs(opposite.y - corner.y)};
  const Uint8 alpha = Channel(color.a);
  SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
  SDL_RenderFillRectF(renderer_, &rect);
}

void Canvas::Label(const TextLabel& label, const Affine& toScreen, Color tint) {
  SDL_Texture* texture = nullptr;
  if (LabelQuad(label, toScreen, texture, quad_)) Textured(quad_, texture, toScreen, tint);
}

}  // namespace hangar::app
