#include "window/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hangar::app {

// The canvas's vertices are SDL's, field for field: a batch is copied over whole.
static_assert(sizeof(ScreenVertex) == sizeof(SDL_Vertex) && std::is_trivially_copyable_v<ScreenVertex>);
static_assert(offsetof(ScreenVertex, color) == offsetof(SDL_Vertex, color) &&
              offsetof(ScreenVertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

// How far outside the target a point may lie before its triangle is cut, in pixels.
constexpr float kCutMargin = 64;

// The vertex at share t of the way from a (0) to b (1). Channels are rounded by adding a half
// before the cast cuts the fraction off: from 10 to 20 at 0.25 gives 12.5, stored as 13.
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
  // Cuts along one side of the bounds at a time, each pass working on what the last one left. A
  // pass adds at most one corner to a convex shape, so a triangle ends with seven at most.
  std::vector<SDL_Vertex> polygon(triangle, triangle + 3), next;
  for (int edge = 0; edge < 4 && !polygon.empty(); ++edge) {
    // Follows the order of bounds: edge 2 is even and not low, so it keeps points with x up to
    // bounds[2].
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
      // The ends lie on different sides of the limit, so ca and cb differ and the division has no
      // zero below. From -100 to 100 with the limit at -64, the share is 36 / 200 = 0.18.
      if (inside(a) != inside(b)) {
        const float ca = isX ? a.position.x : a.position.y, cb = isX ? b.position.x : b.position.y;
        next.push_back(Between(a, b, (limit - ca) / (cb - ca)));
      }
    }
    polygon.swap(next);
  }
  // The shape is convex, so a fan from corner 0 fills it: five corners give three triangles, and
  // an empty polygon gives none.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    out.push_back(polygon[0]);
    out.push_back(polygon[i]);
    out.push_back(polygon[i + 1]);
  }
}

}  // namespace

SdlBackend::SdlBackend(SDL_Renderer* renderer, TextCache& text, SDL_Surface* target)
    : renderer_(renderer), text_(text), target_(target) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlBackend::Pixels SdlBackend::OutputPixels() const {
  Pixels pixels;
  SDL_RenderGetScale(renderer_, &pixels.scaleX, &pixels.scaleY);
  const Vec2 target = TargetSize();
  // Rounded up, so that a last pixel covered only in part still counts: 960.64 becomes 961.
  pixels.width = static_cast<int>(std::ceil(target.x * pixels.scaleX));
  pixels.height = static_cast<int>(std::ceil(target.y * pixels.scaleY));
  return pixels;
}

// The renderer scales a rectangle and cuts its corner and size down to whole pixels:
// each is given half a pixel over, so that it lands on exactly the pixels meant.
SDL_FRect SdlBackend::Pixels::Rect(int left, int top, int right, int bottom) const {
  // Dividing by the scale and multiplying back may land just under a whole number, which would be
  // cut to the pixel before. With the half, left 3 at scale 1.5 comes back as about 3.5 and is cut
  // to 3.
  return {(static_cast<float>(left) + 0.5f) / scaleX, (static_cast<float>(top) + 0.5f) / scaleY,
          (static_cast<float>(right - left) + 0.5f) / scaleX, (static_cast<float>(bottom - top) + 0.5f) / scaleY};
}

void SdlBackend::FillRects(Rgba8 color) {
  if (rects_.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectsF(renderer_, rects_.data(), static_cast<int>(rects_.size()));
  rects_.clear();
}

SDL_Surface* SdlBackend::DirectTarget(const Pixels& pixels) const {
  SDL_Surface* surface = target_;
  if (!surface) {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    surface = window ? SDL_GetWindowSurface(window) : nullptr;
  }
  if (!surface || SDL_MUSTLOCK(surface)) return nullptr;
  const SDL_PixelFormat& format = *surface->format;
  const auto eightBits = [](Uint32 mask, Uint8 shift) { return mask == 0xffu << shift; };
  if (format.BytesPerPixel != 4 || !eightBits(format.Rmask, format.Rshift) || !eightBits(format.Gmask, format.Gshift) ||
      !eightBits(format.Bmask, format.Bshift) || (format.Amask != 0 && !eightBits(format.Amask, format.Ashift)))
    return nullptr;
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  if (pixels.scaleX != 1 || pixels.scaleY != 1 || viewport.x != 0 || viewport.y != 0 || SDL_RenderIsClipEnabled(renderer_) ||
      pixels.width > surface->w || pixels.height > surface->h)
    return nullptr;
  return surface;
}

// The renderer's fill, pixel for pixel: opaque colours are stored as they are; a translucent
// one is mixed in premultiplied, each channel c becoming c (255 - a) / 255 + colour a / 255.
void SdlBackend::WriteSpans(SDL_Surface* surface, Rgba8 color) {
  SDL_RenderFlush(renderer_);   // what was queued before lands first
  const SDL_PixelFormat& format = *surface->format;
  const auto row = [&](int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
  };
  if (color.a == 255) {
    const Uint32 value = SDL_MapRGBA(&format, color.r, color.g, color.b, color.a);
    for (const Span& span : spans_) std::fill(row(span.y) + span.left, row(span.y) + span.right, value);
    return;
  }
  // Every channel fills a byte of its own: a pixel is mixed two bytes at a time, the
  // even ones and the odd ones, each (at most 255 * 255) divided by 255 exactly as
  // (x + 1 + x / 256) / 256. The byte no channel uses becomes 0, as the renderer leaves it.
  const Uint32 a = color.a, keep = 255 - a;
  const Uint32 add = (color.r * a / 255) << format.Rshift | (color.g * a / 255) << format.Gshift |
                     (color.b * a / 255) << format.Bshift | (format.Amask ? a << format.Ashift : 0);
  const Uint32 used = format.Rmask | format.Gmask | format.Bmask | format.Amask;
  constexpr Uint32 kLanes = 0x00ff00ff;
  const auto scaled = [keep](Uint32 lanes) {
    const Uint32 x = lanes * keep;
    return ((x + 0x00010001 + ((x >> 8) & kLanes)) >> 8) & kLanes;
  };
  const auto mix = [&](Uint32 was) { return ((scaled(was & kLanes) | scaled((was >> 8) & kLanes) << 8) & used) + add; };
  for (const Span& span : spans_) {
    Uint32* const begin = row(span.y);
    int x = span.left;
#if defined(__SSE2__)
    // Four pixels at a time, each byte in a 16-bit lane: the same sums, none of which
    // passes 16 bits (255 * 255 + 1 + 254), and no channel's total passes 255.
    const __m128i zero = _mm_setzero_si128(), keeps = _mm_set1_epi16(static_cast<short>(keep)),
                  ones = _mm_set1_epi16(1), usedLanes = _mm_set1_epi32(static_cast<int>(used)),
                  adds = _mm_set1_epi32(static_cast<int>(add));
    const auto scaledLanes = [&](__m128i bytes) {
      const __m128i x16 = _mm_mullo_epi16(bytes, keeps);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x16, ones), _mm_srli_epi16(x16, 8)), 8);
    };
    for (; x + 4 <= span.right; x += 4) {
      __m128i* const at = reinterpret_cast<__m128i*>(begin + x);
      const __m128i was = _mm_loadu_si128(at);
      const __m128i mixed = _mm_packus_epi16(scaledLanes(_mm_unpacklo_epi8(was, zero)),
                                             scaledLanes(_mm_unpackhi_epi8(was, zero)));
      _mm_storeu_si128(at, _mm_add_epi32(_mm_and_si128(mixed, usedLanes), adds));
    }
#endif
    for (; x < span.right; ++x) begin[x] = mix(begin[x]);
  }
}

// Each run of triangles of one colour becomes its rows of pixels: written straight into the
// target's pixels where it can be, else joined where they touch and filled as rectangles.
void SdlBackend::TrianglesAsRows(const std::vector<ScreenVertex>& triangles) {
  const Pixels pixels = OutputPixels();
  SDL_Surface* direct = DirectTarget(pixels);
  const auto inPixels = [&](const ScreenVertex& v) {
    return Vec2{v.position.x * pixels.scaleX, v.position.y * pixels.scaleY};
  };
  const auto same = [](Rgba8 p, Rgba8 q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
  for (size_t run = 0; run + 2 < triangles.size();) {
    const Rgba8 color = triangles[run].color;
    size_t end = run;
    spans_.clear();
    for (; end + 2 < triangles.size() && same(triangles[end].color, color); end += 3)
      TriangleSpans(inPixels(triangles[end]), inPixels(triangles[end + 1]), inPixels(triangles[end + 2]),
                    pixels.width, pixels.height, spans_);
    run = end;
    if (spans_.empty()) continue;
    if (direct) {
      WriteSpans(direct, color);
      continue;
    }
    joiner_.Join(spans_);
    for (const Span& span : spans_) rects_.push_back(pixels.Rect(span.left, span.y, span.right, span.y + 1));
    FillRects(color);
  }
}

void SdlBackend::ClearFirst(Rgba8 color) {
  clearColor_ = color;
  clearDue_ = true;
}

void SdlBackend::ClearIfDue() {
  if (!clearDue_) return;
  clearDue_ = false;
  SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  SDL_RenderClear(renderer_);
}

bool SdlBackend::KeepPicture(int slot) {
  ClearIfDue();
  SDL_Surface* surface = DirectTarget(OutputPixels());
  if (!surface || slot < 0 || slot >= kPictures) return false;
  SDL_RenderFlush(renderer_);
  const auto* bytes = static_cast<const Uint8*>(surface->pixels);
  Picture& picture = pictures_[static_cast<size_t>(slot)];
  picture.bytes.assign(bytes, bytes + static_cast<ptrdiff_t>(surface->pitch) * surface->h);
  picture.of = surface;
  picture.format = surface->format->format;
  return true;
}

// A surface of the same place, format and size takes the picture: a window's new surface
// after a resize is of another size, or elsewhere.
bool SdlBackend::RestorePicture(int slot) {
  SDL_Surface* surface = DirectTarget(OutputPixels());
  if (!surface || slot < 0 || slot >= kPictures) return false;
  const Picture& picture = pictures_[static_cast<size_t>(slot)];
  if (surface != picture.of || surface->format->format != picture.format ||
      picture.bytes.size() != static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h))
    return false;
  clearDue_ = false;
  SDL_RenderFlush(renderer_);
  std::memcpy(surface->pixels, picture.bytes.data(), picture.bytes.size());
  return true;
}

Vec2 SdlBackend::TargetSize() const {
  int width = 0, height = 0;
  SDL_RenderGetLogicalSize(renderer_, &width, &height);
  if (width == 0 || height == 0) SDL_GetRendererOutputSize(renderer_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

// Sends triangles as a list with an index of its own: without one, SDL's software renderer
// looks for pairs of triangles to fill as rectangles, and loses or misplaces some. Triangles
// reaching far outside the target are cut to it first: the software renderer's rasteriser
// overflows on points far away and crashes.
void SdlBackend::Triangles(const std::vector<ScreenVertex>& triangles, const LabelImage* image, bool blend) {
  if (triangles.empty()) return;
  ClearIfDue();
  if (software_ && !image) {
    TrianglesAsRows(triangles);
    return;
  }
  vertices_.resize(triangles.size());
  std::memcpy(vertices_.data(), triangles.data(), triangles.size() * sizeof(SDL_Vertex));
  const Vec2 target = TargetSize();
  const float bounds[4] = {-kCutMargin, -kCutMargin, target.x + kCutMargin, target.y + kCutMargin};
  const auto near = [&](const SDL_Vertex& v) {
    return v.position.x >= bounds[0] && v.position.y >= bounds[1] && v.position.x <= bounds[2] &&
           v.position.y <= bounds[3];
  };
  const auto finite = [](const SDL_Vertex& v) { return std::isfinite(v.position.x) && std::isfinite(v.position.y); };
  const std::vector<SDL_Vertex>* send = &vertices_;
  if (!std::all_of(vertices_.begin(), vertices_.end(), near)) {
    cut_.clear();
    for (size_t i = 0; i + 2 < vertices_.size(); i += 3) {
      const SDL_Vertex* triangle = &vertices_[i];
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
  const int count = static_cast<int>(send->size());
  while (order_.size() < send->size()) order_.push_back(static_cast<int>(order_.size()));
  SDL_Texture* texture = image ? static_cast<const TextCache::Texture*>(image)->texture : nullptr;
  if (!texture) SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, texture, send->data(), count, order_.data(), count);
}

void SdlBackend::Box(Vec2 low, Vec2 high, Rgba8 color) {
  ClearIfDue();
  if (software_) {
    const Pixels pixels = OutputPixels();
    const PixelRect box = BoxPixels({low.x * pixels.scaleX, low.y * pixels.scaleY},
                                    {high.x * pixels.scaleX, high.y * pixels.scaleY}, pixels.width, pixels.height);
    if (!(box.left < box.right && box.top < box.bottom)) return;
    if (SDL_Surface* direct = DirectTarget(pixels)) {
      spans_.clear();
      for (int y = box.top; y < box.bottom; ++y) spans_.push_back({y, box.left, box.right});
      WriteSpans(direct, color);
      return;
    }
    rects_.push_back(pixels.Rect(box.left, box.top, box.right, box.bottom));
    FillRects(color);
    return;
  }
  const SDL_FRect rect{low.x, low.y, high.x - low.x, high.y - low.y};
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

void SdlBackend::Image(const ImagePart& part) {
  ClearIfDue();
  SDL_Texture* texture = static_cast<const TextCache::Texture*>(part.image)->texture;
  const auto whole = [](float v) { return static_cast<int>(std::lround(v)); };
  const SDL_Rect source{whole(std::min(part.texelFrom.x, part.texelTo.x)), whole(std::min(part.texelFrom.y, part.texelTo.y)),
                        whole(std::fabs(part.texelTo.x - part.texelFrom.x)),
                        whole(std::fabs(part.texelTo.y - part.texelFrom.y))};
  // Corners on whole pixels: the software renderer cuts a copy's corner and size down each.
  const float left = std::round(std::min(part.from.x, part.to.x)), right = std::round(std::max(part.from.x, part.to.x));
  const float top = std::round(std::min(part.from.y, part.to.y)), bottom = std::round(std::max(part.from.y, part.to.y));
  if (source.w <= 0 || source.h <= 0 || !(left < right) || !(top < bottom)) return;
  const SDL_FRect target{left, top, right - left, bottom - top};
  const bool mirroredX = (part.from.x > part.to.x) != (part.texelFrom.x > part.texelTo.x);
  const bool mirroredY = (part.from.y > part.to.y) != (part.texelFrom.y > part.texelTo.y);
  if (!mirroredX && !mirroredY) {
    if (SDL_Surface* direct = DirectTarget(OutputPixels());
        direct && CopyLabel(direct, *static_cast<const TextCache::Texture*>(part.image), source,
                            {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                             static_cast<int>(bottom - top)},
                            part.tint))
      return;
  }
  SDL_SetTextureColorMod(texture, part.tint.r, part.tint.g, part.tint.b);
  SDL_SetTextureAlphaMod(texture, part.tint.a);
  if (!mirroredX && !mirroredY) {
    SDL_RenderCopyF(renderer_, texture, &source, &target);
    return;
  }
  const int flip = (mirroredX ? SDL_FLIP_HORIZONTAL : 0) | (mirroredY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, texture, &source, &target, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// The software renderer copies a part of its size as it is; a part of another size it scales
// first (linearly, into a surface of the target's size in the label's format), then copies that
// with the label's blending and tint.
bool SdlBackend::CopyLabel(SDL_Surface* surface, const TextCache::Texture& label, const SDL_Rect& source,
                           SDL_Rect target, Rgba8 tint) {
  if (!label.pixels) return false;
  SDL_Surface* from = label.pixels;
  const SDL_Rect* part = &source;
  if (source.w != target.w || source.h != target.h) {
    if (!(from = Scaled(label, source, target.w, target.h))) return false;
    part = nullptr;
  }
  SDL_RenderFlush(renderer_);   // what was queued before lands first
  SDL_SetSurfaceColorMod(from, tint.r, tint.g, tint.b);
  SDL_SetSurfaceAlphaMod(from, tint.a);
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
  return SDL_BlitSurface(from, part, surface, &target) == 0;
}

SDL_Surface* SdlBackend::Scaled(const TextCache::Texture& label, const SDL_Rect& source, int width, int height) {
  constexpr size_t kScaledBytes = 16 << 20;
  const ScaledKey key{&label, source.x, source.y, source.w, source.h, width, height};
  if (auto it = scaled_.find(key); it != scaled_.end()) return it->second.get();
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (bytes > kScaledBytes) return nullptr;
  if (scaledBytes_ + bytes > kScaledBytes) {   // a pulsing label leaves many sizes behind: start over
    scaled_.clear();
    scaledBytes_ = 0;
  }
  std::unique_ptr<SDL_Surface, FreeSurface> scaled(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, label.pixels->format->format));
  if (!scaled || SDL_SoftStretchLinear(label.pixels, &source, scaled.get(), nullptr) != 0) return nullptr;
  scaledBytes_ += bytes;
  return scaled_.emplace(key, std::move(scaled)).first->second.get();
}

// The cache keeps ownership of the result, which is null when there is nothing to draw.
const LabelImage* SdlBackend::Label(const std::string& text, int pixelSize) { return text_.Get(text, pixelSize); }

}  // namespace hangar::app
