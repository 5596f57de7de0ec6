/*
 * Draws a frame: clears to black, runs the shared frame drawing on the SDL backend, then ends the
 * backend's frame.
 */
#include "window/view.h"

#include <SDL_ttf.h>

#include <iostream>

namespace hangar::app {

GameView::TtfLibrary::TtfLibrary() {
  if (TTF_Init() != 0) std::cerr << "window: text is off: " << TTF_GetError() << '\n';
}

GameView::TtfLibrary::~TtfLibrary() {
  // TTF_Init may have failed, leaving nothing to quit.
  if (TTF_WasInit()) TTF_Quit();
}

GameView::GameView(SDL_Renderer* renderer, SDL_Surface* target)
    : text_(renderer), backend_(renderer, text_, target), frame_(backend_) {}

void GameView::Draw(World& world, float pixelScale) {
  backend_.ClearFirst({0, 0, 0, 255});
  frame_.Draw(world, pixelScale);
  backend_.EndFrame();
}

}  // namespace hangar::app
