#pragma once
// Text labels as textures: each text is rasterised once per pixel size (sizes
// are rounded to steps of about a tenth, so a pulsing button reuses a few),
// white, to be tinted by the vertex colours when drawn.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace hangar::app {

class TextCache {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;   // pixels
    int pixelSize = 0;           // the font size it was rasterised at (pixels per em)
  };

  // Needs TTF_Init; the renderer must outlive the cache.
  explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // The texture of `text` for glyphs about `pixelSize` pixels per em; nullptr
  // when there is no font (said once on stderr) or nothing to draw.
  const Texture* Get(const std::string& text, float pixelSize);

 private:
  TTF_Font* Font(int pixelSize);

  SDL_Renderer* renderer_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, Texture> textures_;
  bool fontMissing_ = false;
};

}  // namespace hangar::app
