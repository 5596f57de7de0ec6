/*
 * Turns triangles, labels and boxes into calls on the backend. Triangles and boxes without a fill
 * of their own are transformed into a scratch list and gathered into one batch; whatever bypasses
 * that batch flushes it first, so later drawing cannot end up underneath. A label becomes a quad
 * in its local units, which is then drawn as an image or as textured triangles. The scratch lists
 * are members so that their storage is reused from call to call.
 */
#include "frontend/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hangar::app {
namespace {

// A multiple of three: Gather checks the size before adding a whole triangle, so a batch stops at
// exactly 60000 vertices and never splits one.
constexpr size_t kBatchVertices = 3 * 20000;
constexpr int kSmallestSize = kSmallestLabelSize, kLargestSize = 400;
// How far outside the target a label may reach before it is cut, in pixels.
constexpr float kCutMargin = 64;
constexpr float kSizeStep = 1.1f;   // sizes above kExactUpTo go in steps of this ratio
constexpr int kExactUpTo = 16;

#if defined(__SSE2__)
// Channels loads four floats starting at c.r, so Color must hold its channels with nothing else
// between or after them.
static_assert(sizeof(Color) == 4 * sizeof(float));
// Each channel clamped to 0..1, times 255, plus a half, cut to a whole: four at once (a NaN becomes 0).
Rgba8 Channels(Color c) {
  const __m128 clamped = _mm_max_ps(_mm_setzero_ps(), _mm_min_ps(_mm_set1_ps(1.0f), _mm_loadu_ps(&c.r)));
  const __m128i whole = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
  // The saturating packs finish the clamp: a NaN passes min and max, converts to the lowest int,
  // becomes -32768 here and 0 in the unsigned pack.
  const __m128i words = _mm_packs_epi32(whole, whole);
  const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
  Rgba8 out;
  std::memcpy(&out, &bytes, sizeof out);
  return out;
}
#else
// The comparison is false for a NaN, which gives 0 as in the SSE version; 0.5 gives 127.5 + 0.5 =
// 128 in both.
uint8_t Channel(float value) { return value > 0 ? static_cast<uint8_t>(std::min(value, 1.0f) * 255 + 0.5f) : 0; }

Rgba8 Channels(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
#endif

}  // namespace

Affine Affine::operator*(const Affine& inner) const {
  return {a * inner.a + c * inner.b,       b * inner.a + d * inner.b,       a * inner.c + c * inner.d,
          b * inner.c + d * inner.d,       a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

float Affine::ScaleY() const { return std::hypot(c, d); }

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  // The negated comparison also catches a NaN determinant, so no division by zero or NaN follows.
  if (!(std::fabs(det) > 0) || !std::isfinite(det)) return {};
  return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

int RoundedLabelSize(float pixelSize) {
  const float size = std::clamp(pixelSize, static_cast<float>(kSmallestSize), static_cast<float>(kLargestSize));
  if (size <= kExactUpTo) return static_cast<int>(std::lround(size));
  // Rounds to the nearest whole power of the ratio: 50 and 52 both give step 41, and 1.1^41 = 49.8
  // becomes 50. The clamp applies to the input only, so 400 goes to step 63 and returns 405.
  const float step = std::round(std::log(size) / std::log(kSizeStep));
  return static_cast<int>(std::lround(std::pow(kSizeStep, step)));
}

void Canvas::Append(const std::vector<MeshVertex>& triangles, const Affine& toScreen, Color tint,
                    std::vector<ScreenVertex>& out) {
  const size_t from = out.size();
  out.resize(from + triangles.size());
  ScreenVertex* to = out.data() + from;
  // An untinted drawing (the most common) skips multiplying by one.
  if (tint == Color::White()) {
    for (const MeshVertex& v : triangles) *to++ = {toScreen.Apply(v.position), Channels(v.color), v.uv};
  } else {
    for (const MeshVertex& v : triangles) *to++ = {toScreen.Apply(v.position), Channels(v.color * tint), v.uv};
  }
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
    // One translucent corner makes the whole triangle blend, as its alpha is interpolated across
    // it.
    const bool opaque = triangles[i].color.a == 255 && triangles[i + 1].color.a == 255 && triangles[i + 2].color.a == 255;
    if (opaque != batchOpaque_ || batch_.size() >= kBatchVertices) {
      // Must come before batchOpaque_ changes, because Flush reads it to tell the backend whether
      // the old batch blends.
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

bool Canvas::KeepPicture(int slot) {
  // Triangles still gathered belong to the picture being kept.
  Flush();
  return backend_.KeepPicture(slot);
}

bool Canvas::RestorePicture(int slot) {
  // Hands over earlier triangles now, so that they are replaced with the rest instead of landing
  // on top of the restored picture.
  Flush();
  return backend_.RestorePicture(slot);
}

bool Canvas::LabelQuad(const TextLabel& label, const Affine& toScreen, const LabelImage*& image,
                       std::vector<MeshVertex>& quad) {
  // Local height to output pixels: 0.5 units at 100 screen pixels per unit and pixel scale 2 ask
  // for 100. That is rasterised at 97, and unitsPerPixel = 0.5 / 97 stretches the glyphs back to
  // the label's height.
  const float pixelSize = label.height * toScreen.ScaleY() * pixelScale_;
  if (label.text.empty() || !(pixelSize > 0)) return false;
  const LabelImage* glyphs = backend_.Label(label.text, RoundedLabelSize(pixelSize));
  if (!glyphs) return false;
  image = glyphs;
  // The image is one line of the font at pixelSize pixels per em; the label's height is the em.
  const float unitsPerPixel = label.height / static_cast<float>(glyphs->pixelSize);
  const float width = static_cast<float>(glyphs->width), height = static_cast<float>(glyphs->height);
  const Vec2 c = label.center;
  // Texel (u, v) sits at local (left + u, top - v) * unitsPerPixel.
  const float left = c.x / unitsPerPixel - width / 2, top = c.y / unitsPerPixel + height / 2;
  float u0 = 0, v0 = 0, u1 = width, v1 = height;
  if (const Vec2 target = backend_.TargetSize(); target.x > 0 && target.y > 0) {
    // Maps screen points back to texels. The box around the target's four mapped corners holds
    // every texel that can show, even when the label is turned.
    const Affine toTexels =
        (toScreen * Affine{unitsPerPixel, 0, 0, -unitsPerPixel, left * unitsPerPixel, top * unitsPerPixel}).Inverse();
    float lowU = width, lowV = height, highU = 0, highV = 0;
    for (const Vec2 corner : {Vec2{-kCutMargin, -kCutMargin}, Vec2{target.x + kCutMargin, -kCutMargin},
                              Vec2{-kCutMargin, target.y + kCutMargin},
                              Vec2{target.x + kCutMargin, target.y + kCutMargin}}) {
      const Vec2 t = toTexels.Apply(corner);
      lowU = std::min(lowU, t.x), highU = std::max(highU, t.x), lowV = std::min(lowV, t.y), highV = std::max(highV, t.y);
    }
    // Bounds that overflowed leave the label whole.
    if (std::isfinite(lowU) && std::isfinite(highU) && std::isfinite(lowV) && std::isfinite(highV)) {
      // Rounded outwards so that a partly visible texel stays: in an image 300 wide, 12.3 to 250.2
      // keeps texels 12 to 251.
      u0 = std::clamp(std::floor(lowU), 0.0f, width), u1 = std::clamp(std::ceil(highU), 0.0f, width);
      v0 = std::clamp(std::floor(lowV), 0.0f, height), v1 = std::clamp(std::ceil(highV), 0.0f, height);
    }
  }
  // A label wholly outside the margin has both bounds clamped to the same edge, which leaves
  // nothing to draw.
  if (u0 >= u1 || v0 >= v1) return false;
  const auto at = [&](float u, float v) {
    return MeshVertex{{(left + u) * unitsPerPixel, (top - v) * unitsPerPixel}, label.color, {u / width, v / height}};
  };
  const MeshVertex topLeft = at(u0, v0), topRight = at(u1, v0), bottomLeft = at(u0, v1), bottomRight = at(u1, v1);
  // Label passes the first and last vertices to UprightImage as opposite corners, so this order
  // matters.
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

void Canvas::UprightImage(const MeshVertex& corner, const MeshVertex& opposite, const LabelImage* image,
                          const Affine& toScreen, Color tint) {
  if (tint.a <= 0) return;
  Flush();
  const Vec2 texels{static_cast<float>(image->width), static_cast<float>(image->height)};
  // Undoes LabelQuad's division by the image size; rounding removes the float error, so 251 / 300
  // comes back as exactly 251.
  const auto texel = [&](Vec2 uv) { return Vec2{std::round(uv.x * texels.x), std::round(uv.y * texels.y)}; };
  // One tint serves the whole image, taken from `corner`; the colour of `opposite` is not read.
  backend_.Image({image, texel(corner.uv), texel(opposite.uv), toScreen.Apply(corner.position),
                  toScreen.Apply(opposite.position), Channels(corner.color * tint)});
}

void Canvas::Box(Vec2 corner, Vec2 opposite, Color color) {
  if (color.a <= 0) return;
  // The corners may come in either order, while the backend needs the smaller coordinates first.
  const Vec2 low{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y)};
  const Vec2 high{std::max(corner.x, opposite.x), std::max(corner.y, opposite.y)};
  const Rgba8 rgba = Channels(color);
  if (backend_.FillsBoxes()) {
    Flush();
    backend_.Box(low, high, rgba);
    return;
  }
  const ScreenVertex a{low, rgba, {}}, b{{high.x, low.y}, rgba, {}}, c{{low.x, high.y}, rgba, {}}, d{high, rgba, {}};
  // Two triangles sharing the edge b-c, batched with their neighbours of the same opacity.
  converted_.assign({a, b, c, c, b, d});
  Gather(converted_);
}

void Canvas::Label(const TextLabel& label, const Affine& toScreen, Color tint) {
  const LabelImage* image = nullptr;
  if (!LabelQuad(label, toScreen, image, quad_)) return;
  if (toScreen.Upright()) {
    UprightImage(quad_.front(), quad_.back(), image, toScreen, tint);
  } else {
    Textured(quad_, image, toScreen, tint);
  }
}

}  // namespace hangar::app
