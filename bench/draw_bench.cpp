// Drawing one frame of the busiest scene (the one with the most sprites on
// show after its first 3 seconds) at 1280x720 with SDL's software renderer,
// the slowest renderer the window can get. The time is that of a frame (in
// ms), the fps counter the frames a second; the goal is a frame under 4 ms.
//
// BM_WindowFrameOfTheHeaviestScene: the window's whole frame (engine frame,
// then drawing) in the scene whose engine frames cost most while the built-in
// player plays the game (road.h), averaged over that scene's frames of a play;
// goal: under 4 ms.
#include <benchmark/benchmark.h>

#ifdef HANGAR_HAS_WINDOW

#include <SDL.h>

#include <memory>
#include <string>
#include <variant>

#include <chrono>

#include "app/app_context.h"
#include "road.h"
#include "window/view.h"

namespace hangar::app {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWarmUpFrames = 180;   // 3 seconds at 1/60 s

std::unique_ptr<AppContext> SceneAfterWarmUp(int buildIndex) {
  AppOptions options;
  options.contentDir = HANGAR_CONTENT_DIR;
  auto created = AppContext::Create(options, {});
  if (!std::holds_alternative<std::unique_ptr<AppContext>>(created)) return nullptr;
  auto context = std::move(std::get<std::unique_ptr<AppContext>>(created));
  context->world().screen().width = kWidth;
  context->world().screen().height = kHeight;
  if (context->Start(buildIndex)) return nullptr;
  for (int i = 0; i < kWarmUpFrames; ++i) context->Frame(1.0 / 60);
  return context;
}

int SpritesOnShow(World& world) {
  int count = 0;
  for (const Object* o : world.Objects())
    count += o->ActiveInHierarchy() && o->sprite() && o->sprite()->color.a > 0 && o->sprite()->CurrentFrame();
  return count;
}

void BM_DrawBusiestScene(benchmark::State& state) {
  std::unique_ptr<AppContext> busiest;
  int busiestIndex = -1, busiestSprites = -1;
  {
    AppOptions options;
    options.contentDir = HANGAR_CONTENT_DIR;
    auto created = AppContext::Create(options, {});
    if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
      state.SkipWithError(errors->empty() ? "content does not load" : errors->front().c_str());
      return;
    }
    for (int index : std::get<std::unique_ptr<AppContext>>(created)->content().BuildIndices()) {
      auto context = SceneAfterWarmUp(index);
      if (!context) continue;
      if (const int sprites = SpritesOnShow(context->world()); sprites > busiestSprites) {
        busiest = std::move(context);
        busiestIndex = index;
        busiestSprites = sprites;
      }
    }
  }
  if (!busiest) {
    state.SkipWithError("no scene to draw");
    return;
  }

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    GameView view(renderer);
    view.Draw(busiest->world(), 1);   // art tessellated and labels rasterised before the timing
    SDL_RenderFlush(renderer);
    for (auto _ : state) {
      view.Draw(busiest->world(), 1);
      SDL_RenderFlush(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);

  state.SetLabel("scene " + std::to_string(busiestIndex) + ", " + std::to_string(busiestSprites) + " sprites");
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBusiestScene)->Unit(benchmark::kMillisecond);

void BM_WindowFrameOfTheHeaviestScene(benchmark::State& state) {
  const int heaviest = bench::TimeSceneFrames(60).Heaviest();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (heaviest < 0 || !renderer) {
    state.SkipWithError(heaviest < 0 ? "no frames" : SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  long frames = 0;
  {
    GameView view(renderer);
    for (auto _ : state) {
      double seconds = 0;
      frames = 0;
      bench::PlayRoad(60, [&](AppContext& context, double dt) {
        const bool timed = context.world().sceneIndex() == heaviest;
        const auto start = std::chrono::steady_clock::now();
        context.Frame(dt);
        if (!timed) return;
        view.Draw(context.world(), 1);
        SDL_RenderFlush(renderer);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
      });
      state.SetIterationTime(frames ? seconds / static_cast<double>(frames) : 0);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  state.SetLabel("build index " + std::to_string(heaviest) + ", " + std::to_string(frames) + " frames a play");
}
BENCHMARK(BM_WindowFrameOfTheHeaviestScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hangar::app

#else

static void BM_DrawBusiestScene(benchmark::State& state) { state.SkipWithError("this build has no SDL2 window"); }
BENCHMARK(BM_DrawBusiestScene);
static void BM_WindowFrameOfTheHeaviestScene(benchmark::State& state) {
  state.SkipWithError("this build has no SDL2 window");
}
BENCHMARK(BM_WindowFrameOfTheHeaviestScene);

#endif
