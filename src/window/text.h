#pragma once
// Text labels as SDL textures, rasterised with SDL_ttf: each text once per
// pixel size, white, to be tinted by the vertex colours when drawn.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "frontend/canvas.h"

namespace hangar::app {

class TextCache {
 public:
  struct Texture : LabelImage {
    SDL_Texture* texture = nullptr;
    // The texture's very pixels as a surface of the same format, for a backend that
    // copies them itself; null where the texture took another format.
    SDL_Surface* pixels = nullptr;
  };

  // Needs TTF_Init; the renderer must outlive the cache.
  explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // The texture of `text` for glyphs `pixelSize` pixels per em; nullptr
  // when there is no font (said once on stderr) or nothing to draw.
  const Texture* Get(const std::string& text, int pixelSize);

 private:
  TTF_Font* Font(int pixelSize);

  SDL_Renderer* renderer_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, Texture> textures_;
  bool fontMissing_ = false;
};

}  // namespace hangar::app
