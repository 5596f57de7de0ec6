#include "frontend/canvas.h"

#include <algorithm>
#include <cmath>

namespace hangar::app {
namespace {

constexpr size_t kBatchVertices = 3 * 20000;
constexpr int kSmallestSize = 4, kLargestSize = 400;
constexpr float kSizeStep = 1.1f;   // sizes above kExactUpTo go in steps of this ratio
constexpr int kExactUpTo = 16;

uint8_t Channel(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

Rgba8 Channels(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

}  // namespace

Affine Affine::operator*(const Affine& inner) const {
  return {a * inner.a + c * inner.b,       b * inner.a + d * inner.b,       a * inner.c + c * inner.d,
          b * inner.c + d * inner.d,       a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

float Affine::ScaleY() const { return std::hypot(c, d); }

int RoundedLabelSize(float pixelSize) {
  const float size = std::clamp(pixelSize, static_cast<float>(kSmallestSize), static_cast<float>(kLargestSize));
  if (size <= kExactUpTo) return static_cast<int>(std::lround(size));
  const float step = std::round(std::log(size) / std::log(kSizeStep));
  return static_cast<int>(std::lround(std::pow(kSizeStep, step)));
}

void Canvas::Append(const std::vector<MeshVertex>& triangles, const Affine& toScreen, Color tint,
                    std::vector<ScreenVertex>& out) {
  out.reserve(out.size() + triangles.size());
  for (const MeshVertex& v : triangles) out.push_back({toScreen.Apply(v.position), Channels(v.color * tint), v.uv});
}

void Canvas::Triangles(const std::vector<MeshVertex>& triangles, const Affine& toScreen, Color tint) {
  if (tint.a <= 0) return;
  converted_.clear();
  Append(triangles, toScreen, tint, converted_);
  Gather(converted_);
}

void Canvas::Gather(const std::vector<ScreenVertex>& triangles) {
  // Opaque triangles go without blending: the software renderer fills those in
  // place, where a blended one goes through a surface of its own.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const bool opaque = triangles[i].color.a == 255 && triangles[i + 1].color.a == 255 && triangles[i + 2].color.a == 255;
    if (opaque != batchOpaque_ || batch_.size() >= kBatchVertices) {
      Flush();
      batchOpaque_ = opaque;
    }
    batch_.insert(batch_.end(), triangles.begin() + static_cast<std::ptrdiff_t>(i),
                  triangles.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
}

void Canvas::Flush() {
  if (batch_.empty()) return;
  backend_.Triangles(batch_, nullptr, !batchOpaque_);
  batch_.clear();
}

bool Canvas::LabelQuad(const TextLabel& label, const Affine& toScreen, const LabelImage*& image,
                       std::vector<MeshVertex>& quad) {
  const float pixelSize = label.height * toScreen.ScaleY() * pixelScale_;
  if (label.text.empty() || !(pixelSize > 0)) return false;
  const LabelImage* glyphs = backend_.Label(label.text, RoundedLabelSize(pixelSize));
  if (!glyphs) return false;
  image = glyphs;
  // The image is one line of the font at pixelSize pixels per em; the label's height is the em.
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

void Canvas::Textured(const std::vector<MeshVertex>& triangles, const LabelImage* image, const Affine& toScreen,
                      Color tint) {
  if (tint.a <= 0 || triangles.empty()) return;
  Flush();
  textured_.clear();
  Append(triangles, toScreen, tint, textured_);
  backend_.Triangles(textured_, image, true);
}

void Canvas::Box(Vec2 corner, Vec2 opposite, Color color) {
  if (color.a <= 0) return;
  const Vec2 low{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y)};
  const Vec2 high{std::max(corner.x, opposite.x), std::max(corner.y, opposite.y)};
  const Rgba8 rgba = Channels(color);
  if (backend_.FillsBoxes()) {
    Flush();
    backend_.Box(low, high, rgba);
    return;
  }
  const ScreenVertex a{low, rgba, {}}, b{{high.x, low.y}, rgba, {}}, c{{low.x, high.y}, rgba, {}}, d{high, rgba, {}};
  converted_.assign({a, b, c, c, b, d});
  Gather(converted_);
}

void Canvas::Label(const TextLabel& label, const Affine& toScreen, Color tint) {
  const LabelImage* image = nullptr;
  if (LabelQuad(label, toScreen, image, quad_)) Textured(quad_, image, toScreen, tint);
}

}  // namespace hangar::app
