/*
 * Measures how long the busiest scene takes to draw. Each scene is built in a context of its own
 * and warmed up, and just the one with the most sprites so far is kept. WebGL is opened after that
 * choice, and the chosen world is then drawn repeatedly without being advanced, so the timed draws
 * repeat one unchanging state.
 */
#include "web/draw_bench.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <variant>

#include "frontend/frame_drawing.h"
#include "web/browser_game.h"
#include "web/webgl_backend.h"

namespace hangar::app {
namespace {

constexpr int kWarmUpFrames = 180;   // 3 seconds at 1/60 s
constexpr int kTimedDraws = 200;

// Null when the context cannot be created or the scene does not start; the caller passes over such
// a scene.
std::unique_ptr<AppContext> SceneAfterWarmUp(const AppOptions& options, int buildIndex) {
  auto created = AppContext::Create(options, {});
  if (!std::holds_alternative<std::unique_ptr<AppContext>>(created)) return nullptr;
  auto context = std::move(std::get<std::unique_ptr<AppContext>>(created));
  context->world().screen().width = kWebScreenWidth;
  context->world().screen().height = kWebScreenHeight;
  if (context->Start(buildIndex)) return nullptr;
  for (int i = 0; i < kWarmUpFrames; ++i) context->Frame(1.0 / 60);
  return context;
}

// Counts objects that are active, have a sprite that is not fully transparent, and have a current
// frame. The null test on the sprite must stay ahead of its uses.
int SpritesOnShow(World& world) {
  int count = 0;
  for (const Object* o : world.Objects())
    count += o->ActiveInHierarchy() && o->sprite() && o->sprite()->color.a > 0 && o->sprite()->CurrentFrame();
  return count;
}

}  // namespace

int RunDrawBench(const AppOptions& options, const AppReporter& reporter) {
  // This context serves for reporting errors and listing the build indices; it is not the one
  // drawn.
  auto created = AppContext::Create(options, reporter);
  if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
    for (const std::string& line : *errors) std::cerr << line << '\n';
    return 2;
  }
  std::unique_ptr<AppContext> busiest;
  // Starting at -1 lets a scene with 0 sprites be chosen. The strict comparison below keeps the
  // earlier scene on a tie.
  int busiestIndex = -1, busiestSprites = -1;
  for (int index : std::get<std::unique_ptr<AppContext>>(created)->content().BuildIndices()) {
    auto context = SceneAfterWarmUp(options, index);
    if (!context) continue;
    if (const int sprites = SpritesOnShow(context->world()); sprites > busiestSprites) {
      busiest = std::move(context);
      busiestIndex = index;
      busiestSprites = sprites;
    }
  }
  if (!busiest || !OpenWebGl()) return 1;
  emscripten_set_canvas_element_size(kCanvas, kWebScreenWidth, kWebScreenHeight);
  WebGlBackend backend;
  if (!backend.ok()) return 1;
  FrameDrawing drawing(backend);
  unsigned char pixel[4];
  auto drawOnce = [&] {
    backend.Begin(kWebScreenWidth, kWebScreenHeight, {kWebScreenWidth, kWebScreenHeight});
    drawing.Draw(busiest->world(), 1);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);   // waits for the picture
  };
  drawOnce();   // the first draw tessellates the art and rasterises the labels
  const double start = emscripten_get_now();
  for (int i = 0; i < kTimedDraws; ++i) drawOnce();
  // Milliseconds over all the draws, shared out: 500 ms for 200 draws is 2.5 ms.
  const double perFrame = (emscripten_get_now() - start) / kTimedDraws;
  char line[160];
  std::snprintf(line, sizeof line, "bench: scene %d, %d sprites: %.3f ms a frame", busiestIndex, busiestSprites, perFrame);
  std::cout << line << std::endl;
  return 0;
}

}  // namespace hangar::app
