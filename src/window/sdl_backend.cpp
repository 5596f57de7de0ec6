#include "window/sdl_backend.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace hangar::app {

// The canvas's vertices are SDL's, field for field: a batch is copied over whole.
static_assert(sizeof(ScreenVertex) == sizeof(SDL_Vertex) && std::is_trivially_copyable_v<ScreenVertex>);
static_assert(offsetof(ScreenVertex, color) == offsetof(SDL_Vertex, color) &&
              offsetof(ScreenVertex, uv) == offsetof(SDL_Vertex, tex_coord));

SdlBackend::SdlBackend(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {
  SDL_RendererInfo info;
  wholePixelBoxes_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Sends triangles as a list with an index of its own: without one, SDL's software renderer
// looks for pairs of triangles to fill as rectangles, and loses or misplaces some.
void SdlBackend::Triangles(const std::vector<ScreenVertex>& triangles, const LabelImage* image, bool blend) {
  const int count = static_cast<int>(triangles.size());
  while (order_.size() < triangles.size()) order_.push_back(static_cast<int>(order_.size()));
  vertices_.resize(triangles.size());
  std::memcpy(vertices_.data(), triangles.data(), triangles.size() * sizeof(SDL_Vertex));
  SDL_Texture* texture = image ? static_cast<const TextCache::Texture*>(image)->texture : nullptr;
  if (!texture) SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), count, order_.data(), count);
}

void SdlBackend::Box(Vec2 low, Vec2 high, Rgba8 color) {
  if (wholePixelBoxes_) {
    low = {std::trunc(low.x), std::trunc(low.y)};
    high = {std::trunc(high.x), std::trunc(high.y)};
  }
  const SDL_FRect rect{low.x, low.y, high.x - low.x, high.y - low.y};
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

const LabelImage* SdlBackend::Label(const std::string& text, int pixelSize) { return text_.Get(text, pixelSize); }

}  // namespace hangar::app
