#pragma once
// What the window shows in a frame (the shared frame drawing) on an SDL
// renderer whose logical size is the world's screen. Used by the window, the
// screenshots and the drawing benchmark.
#include <SDL.h>

#include "frontend/frame_drawing.h"
#include "window/sdl_backend.h"
#include "window/text.h"
#include "platform/world.h"

namespace hangar::app {

class GameView {
 public:
  // `target`: the surface a software renderer was made for, if any.
  explicit GameView(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

  // Clears and draws the frame (not presented). `pixelScale`: output pixels per logical pixel.
  void Draw(World& world, float pixelScale);

 private:
  // Keeps SDL_ttf up for as long as the fonts of the text cache are open.
  struct TtfLibrary {
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
  };

  TtfLibrary ttf_;
  TextCache text_;
  SdlBackend backend_;
  FrameDrawing frame_;
};

}  // namespace hangar::app
