/*
 * Turns label texts into SDL textures and keeps them, so a text is rasterised once for a given
 * size asked for. Get looks the text up first; on a miss it has Font open the font, renders the
 * glyphs in white, uploads them and stores the result. Failures are stored too, as entries without
 * a texture, so later frames do not try them again.
 */
#include "window/text.h"

#include <iostream>

namespace hangar::app {
namespace {

constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
// The widest texture a label gets, in pixels: a long label is rasterised smaller and drawn scaled up.
constexpr int kWidestTexture = 4096;

}  // namespace

TextCache::~TextCache() {
  for (auto& [key, entry] : textures_) {
    SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(entry.pixels);
  }
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  // Once a size has failed, new sizes are no longer looked for on disk; sizes already open still
  // come from fonts_ above.
  if (!fontMissing_)
    for (const char* file : kFontFiles)
      if ((font = TTF_OpenFont(file, pixelSize))) break;
  if (!font && !fontMissing_) {
    std::cerr << "window: no font (" << kFontFiles[0] << "): labels are not drawn\n";
    fontMissing_ = true;
  }
  fonts_[pixelSize] = font;
  return font;
}

const TextCache::Texture* TextCache::Get(const std::string& text, int size) {
  if (text.empty() || size <= 0) return nullptr;
  const auto key = std::make_pair(text, size);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.texture ? &it->second : nullptr;

  Texture& entry = textures_[key];
  TTF_Font* font = Font(size);
  if (!font) return nullptr;
  if (int width = 0, height = 0; TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 && width > kWidestTexture) {
    // At size 100, a text 8192 pixels wide gets 100 * 4096 / 8192 = 50, unless kSmallestLabelSize
    // is larger. The entry stays under the size asked for.
    size = std::max(kSmallestLabelSize, size * kWidestTexture / width);
    if (!(font = Font(size))) return nullptr;
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  entry.pixelSize = size;
  if (Uint32 format = 0; entry.texture && SDL_QueryTexture(entry.texture, &format, nullptr, nullptr, nullptr) == 0 &&
                         format == surface->format->format) {
    entry.pixels = surface;
  } else {
    SDL_FreeSurface(surface);
  }
  if (!entry.texture) return nullptr;
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  return &entry;
}

}  // namespace hangar::app
