#include "window/view.h"

#include <SDL_ttf.h>

#include <iostream>

#include "window/ad_overlay.h"
#include "platform/ad_sdk.h"

namespace hangar::app {

GameView::TtfLibrary::TtfLibrary() {
  if (TTF_Init() != 0) std::cerr << "window: text is off: " << TTF_GetError() << '\n';
}

GameView::TtfLibrary::~TtfLibrary() {
  if (TTF_WasInit()) TTF_Quit();
}

GameView::GameView(SDL_Renderer* renderer)
    : renderer_(renderer), text_(renderer), canvas_(renderer, text_), scene_(canvas_) {}

void GameView::Draw(World& world, float pixelScale) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  canvas_.SetPixelScale(pixelScale);
  scene_.Draw(world);
  if (const ads::Sdk* sdk = world.ads())
    DrawAds(canvas_, *sdk, {static_cast<float>(world.screen().width), static_cast<float>(world.screen().height)});
  canvas_.Flush();
}

}  // namespace hangar::app
