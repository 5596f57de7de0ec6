// Drawing one frame of each shipped scene after its first 3 seconds at
// 1280x720 with SDL's software renderer, the slowest renderer the window can
// get, into a surface of the format an X11 window's has (RGB888), and the worst
// of them (BM_DrawWorstScene). The time is that of a frame
// (in ms); the goal is a frame under 4 ms. Pixel area and blending drive the
// cost, not the number of sprites.
//
// BM_WindowFrameOfTheHeaviestScene: the window's whole frame (engine frame,
// then drawing) in the scene whose engine frames cost most while the built-in
// player plays the game (road.h), averaged over that scene's frames of a play;
// goal: under 4 ms.
#include <benchmark/benchmark.h>

#ifdef HANGAR_HAS_WINDOW

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "road.h"
#include "session/app_context.h"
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

// A software renderer drawing into a 1280x720 picture, as into a window's surface.
struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

std::vector<int> SceneIndices() {
  AppOptions options;
  options.contentDir = HANGAR_CONTENT_DIR;
  auto created = AppContext::Create(options, {});
  if (!std::holds_alternative<std::unique_ptr<AppContext>>(created)) return {};
  return std::get<std::unique_ptr<AppContext>>(created)->content().BuildIndices();
}

void DrawScene(benchmark::State& state, int buildIndex) {
  std::unique_ptr<AppContext> context = SceneAfterWarmUp(buildIndex);
  Target target;
  if (!context || !target.renderer) {
    state.SkipWithError(context ? SDL_GetError() : "the scene does not load");
    return;
  }
  GameView view(target.renderer, target.surface);
  view.Draw(context->world(), 1);   // art tessellated and labels rasterised before the timing
  SDL_RenderFlush(target.renderer);
  for (auto _ : state) {
    view.Draw(context->world(), 1);
    SDL_RenderFlush(target.renderer);
  }
  state.SetLabel(std::to_string(SpritesOnShow(context->world())) + " sprites");
}

// The slowest scene to draw, its frame timed over 60 frames.
void BM_DrawWorstScene(benchmark::State& state) {
  Target target;
  if (!target.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  std::vector<std::pair<int, std::unique_ptr<AppContext>>> scenes;
  for (int index : SceneIndices())
    if (auto context = SceneAfterWarmUp(index)) scenes.emplace_back(index, std::move(context));
  if (scenes.empty()) {
    state.SkipWithError("no scene to draw");
    return;
  }
  GameView view(target.renderer, target.surface);
  int worstIndex = -1;
  for (auto _ : state) {
    double worst = 0;
    for (auto& [index, context] : scenes) {
      view.Draw(context->world(), 1);
      SDL_RenderFlush(target.renderer);
      const auto start = std::chrono::steady_clock::now();
      constexpr int kFrames = 60;
      for (int frame = 0; frame < kFrames; ++frame) {
        view.Draw(context->world(), 1);
        SDL_RenderFlush(target.renderer);
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
      if (seconds > worst) {
        worst = seconds;
        worstIndex = index;
      }
    }
    state.SetIterationTime(worst);
  }
  state.SetLabel("scene " + std::to_string(worstIndex) + " (goal: under 4 ms)");
}
BENCHMARK(BM_DrawWorstScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowFrameOfTheHeaviestScene(benchmark::State& state) {
  const int heaviest = bench::TimeSceneFrames(60).Heaviest();
  Target target;
  if (heaviest < 0 || !target.renderer) {
    state.SkipWithError(heaviest < 0 ? "no frames" : SDL_GetError());
    return;
  }
  long frames = 0;
  GameView view(target.renderer, target.surface);
  for (auto _ : state) {
    double seconds = 0;
    frames = 0;
    bench::PlayRoad(60, [&](AppContext& context, double dt) {
      const bool timed = context.world().sceneIndex() == heaviest;
      const auto start = std::chrono::steady_clock::now();
      context.Frame(dt);
      if (!timed) return;
      view.Draw(context.world(), 1);
      SDL_RenderFlush(target.renderer);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++frames;
    });
    state.SetIterationTime(frames ? seconds / static_cast<double>(frames) : 0);
  }
  state.SetLabel("build index " + std::to_string(heaviest) + ", " + std::to_string(frames) + " frames a play");
}
BENCHMARK(BM_WindowFrameOfTheHeaviestScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Every shipped scene after its first 3 seconds, one benchmark each: BM_DrawScene/<build index>.
const bool kRegistered = [] {
  for (int index : SceneIndices())
    benchmark::RegisterBenchmark(("BM_DrawScene/" + std::to_string(index)).c_str(),
                                 [index](benchmark::State& state) { DrawScene(state, index); })
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace hangar::app

#else

static void BM_DrawWorstScene(benchmark::State& state) { state.SkipWithError("this build has no SDL2 window"); }
BENCHMARK(BM_DrawWorstScene);
static void BM_WindowFrameOfTheHeaviestScene(benchmark::State& state) {
  state.SkipWithError("this build has no SDL2 window");
}
BENCHMARK(BM_WindowFrameOfTheHeaviestScene);

#endif
