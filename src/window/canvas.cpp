/*
 * Turns meshes, boxes and labels into SDL draw calls. Plain triangles are transformed, tinted and
 * gathered in a batch of one blend mode; a change of mode, a full batch, a box or a textured draw
 * flushes it first, so later drawing lands on top. Triangle lists, textured or not, end in Send,
 * which cuts them to the target plus a margin. Labels become a textured quad trimmed to the texels
 * that can show. The member vectors are scratch space reused between calls, so a Canvas serves one
 * thread at a time.
 */
#include "window/canvas.h"

#include <algorithm>
#include <cmath>

namespace hangar::app {
namespace {

// A multiple of three, so a batch holds whole triangles; it is tested before adding, so a batch
// stops at exactly 60000 vertices.
constexpr size_t kBatchVertices = 3 * 20000;

// Rounds to the nearest byte after clamping: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
Uint8 Channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

// How far outside the target a point may lie before its triangle is cut, in pixels.
constexpr float kCutMargin = 64;

// The vertex a fraction `t` of the way from `a` to `b`, with colour and texture coordinates
// blended alike, so a cut triangle looks the same as the whole one. A channel going from 0 to 255
// at t = 0.25 becomes 64.
SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
  const auto mix = [t](float x, float y) { return x + (y - x) * t; };
  const auto channel = [&](Uint8 x, Uint8 y) {
    return static_cast<Uint8>(std::clamp(mix(x, y) + 0.5f, 0.0f, 255.0f));
  };
  return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
          {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g), channel(a.color.b, b.color.b),
           channel(a.color.a, b.color.a)},
          {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// The part of one triangle inside `bounds` (low x, low y, high x, high y), as a fan of triangles.
void CutTriangle(const SDL_Vertex* triangle, const float bounds[4], std::vector<SDL_Vertex>& out) {
  // Clips against one side of the bounds at a time, in the order low x, low y, high x, high y,
  // each pass working on the polygon the last one left. A side adds at most one corner, so three
  // points can grow to seven.
  std::vector<SDL_Vertex> polygon(triangle, triangle + 3), next;
  for (int edge = 0; edge < 4 && !polygon.empty(); ++edge) {
    const bool isX = edge % 2 == 0, low = edge < 2;
    const float limit = bounds[edge];
    const auto inside = [&](const SDL_Vertex& v) {
      const float c = isX ? v.position.x : v.position.y;
      return low ? c >= limit : c <= limit;
    };
    next.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
      const SDL_Vertex& a = polygon[i];
      const SDL_Vertex& b = polygon[(i + 1) % polygon.size()];
      if (inside(a)) next.push_back(a);
      if (inside(a) != inside(b)) {
        const float ca = isX ? a.position.x : a.position.y, cb = isX ? b.position.x : b.position.y;
        // The two ends lie on different sides of the limit, so `cb - ca` is not zero. From -164 to
        // 36 with the limit at -64, t is 100 / 200 = 0.5.
        next.push_back(Between(a, b, (limit - ca) / (cb - ca)));
      }
    }
    polygon.swap(next);
  }
  // The clipped polygon is convex, so a fan from its first point covers it: four points give 0 1 2
  // and 0 2 3. Fewer than three points give nothing.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    out.push_back(polygon[0]);
    out.push_back(polygon[i]);
    out.push_back(polygon[i + 1]);
  }
}

}  // namespace

Affine Affine::operator*(const Affine& inner) const {
  return {a * inner.a + c * inner.b,       b * inner.a + d * inner.b,       a * inner.c + c * inner.d,
          b * inner.c + d * inner.d,       a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

// The length of the image of (0, 1), so a map that flips or turns y still gives a positive scale.
float Affine::ScaleY() const { return std::hypot(c, d); }

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  // Written as a negated comparison so that a NaN determinant is caught as well as zero.
  if (!(std::fabs(det) > 0) || !std::isfinite(det)) return {};
  return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Canvas::Canvas(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {
  SDL_RendererInfo info;
  // The flags are read only when the query succeeded, since `info` is not initialised before it.
  wholePixelBoxes_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void Canvas::Send(const std::vector<SDL_Vertex>& triangles, SDL_Texture* texture) {
  int width = 0, height = 0;
  SDL_RenderGetLogicalSize(renderer_, &width, &height);
  // SDL reports a logical size of 0 x 0 when none is set; coordinates are then output pixels.
  if (width == 0 || height == 0) SDL_GetRendererOutputSize(renderer_, &width, &height);
  const float bounds[4] = {-kCutMargin, -kCutMargin, static_cast<float>(width) + kCutMargin,
                           static_cast<float>(height) + kCutMargin};
  // Comparisons with NaN are false, so a NaN point is never near and sends the list down the
  // slower path, where `finite` drops its triangle.
  const auto near = [&](const SDL_Vertex& v) {
    return v.position.x >= bounds[0] && v.position.y >= bounds[1] && v.position.x <= bounds[2] &&
           v.position.y <= bounds[3];
  };
  const auto finite = [](const SDL_Vertex& v) { return std::isfinite(v.position.x) && std::isfinite(v.position.y); };
  const std::vector<SDL_Vertex>* send = &triangles;
  if (!std::all_of(triangles.begin(), triangles.end(), near)) {
    cut_.clear();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const SDL_Vertex* triangle = &triangles[i];
      if (!finite(triangle[0]) || !finite(triangle[1]) || !finite(triangle[2])) continue;
      if (near(triangle[0]) && near(triangle[1]) && near(triangle[2])) {
        cut_.insert(cut_.end(), triangle, triangle + 3);
      } else {
        CutTriangle(triangle, bounds, cut_);
      }
    }
    send = &cut_;
  }
  if (send->empty()) return;
  while (order_.size() < send->size()) order_.push_back(static_cast<int>(order_.size()));
  // `order_` only grows and may be longer than this list, so the index count comes from the list.
  SDL_RenderGeometry(renderer_, texture, send->data(), static_cast<int>(send->size()), order_.data(),
                     static_cast<int>(send->size()));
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
  // Nothing is flushed for an invisible tint, so the batch carries on.
  if (tint.a <= 0) return;
  converted_.clear();
  Append(triangles, toScreen, tint, converted_);
  // Opaque triangles go without blending: the software renderer fills those in
  // place, where a blended one goes through a surface of its own.
  for (size_t i = 0; i + 2 < converted_.size(); i += 3) {
    // Judged on the converted bytes: an alpha of 0.999 rounds to 255 and counts as opaque. All
    // three corners must be, because alpha is interpolated between them.
    const bool opaque = converted_[i].color.a == 255 && converted_[i + 1].color.a == 255 && converted_[i + 2].color.a == 255;
    if (opaque != batchOpaque_ || batch_.size() >= kBatchVertices) {
      // Must come before `batchOpaque_` changes, since Flush picks the blend mode of the gathered
      // triangles from it.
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
  // The size asked for is in output pixels: a height of 0.5 at 100 logical units per local unit
  // and a pixel scale of 2 asks for 100.
  const TextCache::Texture* glyphs = text_.Get(label.text, label.height * toScreen.ScaleY() * pixelScale_);
  if (!glyphs) return false;
  texture = glyphs->texture;
  // The texture is one line of the font at pixelSize pixels per em; the label's height is the em.
  const float unitsPerPixel = label.height / static_cast<float>(glyphs->pixelSize);
  // With a height of 0.5 and a pixelSize of 40, one texel is 0.0125 units, so a 200 x 50 texture
  // covers 2.5 x 0.625 units.
  const float width = static_cast<float>(glyphs->width), height = static_cast<float>(glyphs->height);
  const Vec2 c = label.center;
  // Texel (u, v) sits at local (left + u, top - v) * unitsPerPixel.
  const float left = c.x / unitsPerPixel - width / 2, top = c.y / unitsPerPixel + height / 2;
  float u0 = 0, v0 = 0, u1 = width, v1 = height;
  int targetWidth = 0, targetHeight = 0;
  SDL_RenderGetLogicalSize(renderer_, &targetWidth, &targetHeight);
  if (targetWidth == 0 || targetHeight == 0) SDL_GetRendererOutputSize(renderer_, &targetWidth, &targetHeight);
  // The inner map takes texels to local units, with y negated because texture rows run down while
  // local y runs up. Inverting the whole chain takes screen points to texels.
  const Affine toTexels = (toScreen * Affine{unitsPerPixel, 0, 0, -unitsPerPixel, left * unitsPerPixel,
                                             top * unitsPerPixel}).Inverse();
  // Finds the texel range that the target and its margin cover. Under a turn the target becomes a
  // slanted shape in texels, and the box around its four corners still contains it.
  float lowU = width, lowV = height, highU = 0, highV = 0;
  for (const Vec2 corner : {Vec2{-kCutMargin, -kCutMargin}, Vec2{targetWidth + kCutMargin, -kCutMargin},
                            Vec2{-kCutMargin, targetHeight + kCutMargin},
                            Vec2{targetWidth + kCutMargin, targetHeight + kCutMargin}}) {
    const Vec2 t = toTexels.Apply(corner);
    lowU = std::min(lowU, t.x), highU = std::max(highU, t.x), lowV = std::min(lowV, t.y), highV = std::max(highV, t.y);
  }
  if (std::isfinite(lowU) && std::isfinite(highU) && std::isfinite(lowV) && std::isfinite(highV)) {
    // Rounds outwards to whole texels, then clamps to the texture: 10.3 to 57.8 becomes 10 to 58.
    u0 = std::clamp(std::floor(lowU), 0.0f, width), u1 = std::clamp(std::ceil(highU), 0.0f, width);
    v0 = std::clamp(std::floor(lowV), 0.0f, height), v1 = std::clamp(std::ceil(highV), 0.0f, height);
  }
  // A label wholly off one side clamps to an empty range: with all corners left of the texture,
  // both ends are 0.
  if (u0 >= u1 || v0 >= v1) return false;
  // Position and texture coordinates come from the same texel, so trimming does not move or
  // stretch the glyphs.
  const auto at = [&](float u, float v) {
    return MeshVertex{{(left + u) * unitsPerPixel, (top - v) * unitsPerPixel}, label.color, {u / width, v / height}};
  };
  const MeshVertex topLeft = at(u0, v0), topRight = at(u1, v0), bottomLeft = at(u0, v1), bottomRight = at(u1, v1);
  quad = {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight};
  return true;
}

void Canvas::Textured(const std::vector<MeshVertex>& triangles, SDL_Texture* texture, const Affine& toScreen,
                      Color tint) {
  if (tint.a <= 0 || triangles.empty()) return;
  // Puts the gathered triangles beneath this draw. The blend mode is not set here because SDL
  // takes it from the texture.
  Flush();
  textured_.clear();
  Append(triangles, toScreen, tint, textured_);
  Send(textured_, texture);
}

void Canvas::Box(Vec2 corner, Vec2 opposite, Color color) {
  if (color.a <= 0) return;
  Flush();
  if (wholePixelBoxes_) {
    // Cutting corners keeps neighbours joined: 10.7 to 20.2 becomes 10 to 20. Cutting corner and
    // size apart would give 10 and 9, ending at 19.
    corner = {std::trunc(corner.x), std::trunc(corner.y)};
    opposite = {std::trunc(opposite.x), std::trunc(opposite.y)};
  }
  // The two points may come in either order, so the low corner and a positive size are worked out
  // here.
  const SDL_FRect rect{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y), std::fabs(opposite.x - corner.x),
                       std::fabs(opposite.y - corner.y)};
  const Uint8 alpha = Channel(color.a);
  SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
  SDL_RenderFillRectF(renderer_, &rect);
}

void Canvas::Label(const TextLabel& label, const Affine& toScreen, Color tint) {
  SDL_Texture* texture = nullptr;
  // `quad_` can be reused by the next label because Textured converts it into `textured_` and
  // sends it at once.
  if (LabelQuad(label, toScreen, texture, quad_)) Textured(quad_, texture, toScreen, tint);
}

}  // namespace hangar::app
