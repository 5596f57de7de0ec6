// Drawing the game as it is played, at 1280x720 with SDL's software renderer
// (the slowest renderer the window can get) into a surface of the format an
// X11 window's has (RGB888).
//
// BM_DrawWholePlay: the built-in player plays the whole game (road.h) at 60 fps
// and every frame is drawn, as the window draws it, and timed by the scene it
// shows (the drawing thread's processor time). Counters:
// p50_ms_<index> and p95_ms_<index>, each scene's median and 95th percentile
// frame (goal: p95 at most 2.5 ms in every scene); floor_ms, a clear and one
// full-screen fill in the same run; worst_p95_ms and worst_over_floor, the
// worst scene's p95 and its ratio to the floor (goal: at most 8). The label
// names the worst scene.
//
// BM_WindowFrameOfTheHeaviestScene: the window's whole frame (engine frame,
// then drawing) in that worst scene, averaged over its frames of a play, every
// frame drawn (goal: under 4 ms).
#include <benchmark/benchmark.h>

#ifdef HANGAR_HAS_WINDOW

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "road.h"
#include "session/app_context.h"
#include "window/view.h"

namespace hangar::app {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The drawing thread's processor time: a frame's cost without the time the shared
// machine gives to other programs meanwhile.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

// The least a frame can cost: the clear and one fill of the whole picture, its median of 200.
double FloorSeconds(SDL_Renderer* renderer) {
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) {
    const double start = ThreadSeconds();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 90, 140, 200, 255);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_RenderFlush(renderer);
    times.push_back(ThreadSeconds() - start);
  }
  return Percentile(times, 0.5);
}

// Each scene's draw times over one play, and the worst scene by its p95.
struct PlayDrawTimes {
  std::map<int, std::vector<double>> seconds;
  int Worst() const {
    int worst = -1;
    double worstP95 = 0;
    for (const auto& [index, times] : seconds)
      if (const double p95 = Percentile(times, 0.95); worst < 0 || p95 > worstP95) worst = index, worstP95 = p95;
    return worst;
  }
};

PlayDrawTimes TimeThePlay(Target& target) {
  PlayDrawTimes times;
  GameView view(target.renderer, target.surface);
  bench::PlayRoad(60, [&](AppContext& context, double dt) {
    context.Frame(dt);
    const double start = ThreadSeconds();
    view.Draw(context.world(), 1);
    SDL_RenderFlush(target.renderer);
    times.seconds[context.world().sceneIndex()].push_back(ThreadSeconds() - start);
  });
  return times;
}

// The scene that draws slowest in a play: BM_DrawWholePlay's, or found by a play of its own.
int worstSceneToDraw = -1;

int WorstSceneToDraw() {
  if (worstSceneToDraw < 0) {
    Target target;
    if (target.renderer) worstSceneToDraw = TimeThePlay(target).Worst();
  }
  return worstSceneToDraw;
}

void BM_DrawWholePlay(benchmark::State& state) {
  Target target;
  if (!target.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  PlayDrawTimes times;
  double floor = 0;
  for (auto _ : state) {
    floor = FloorSeconds(target.renderer);
    times = TimeThePlay(target);
    const int worst = times.Worst();
    if (worst < 0) {
      state.SkipWithError("nothing was drawn");
      return;
    }
    state.SetIterationTime(Percentile(times.seconds[worst], 0.95));
  }
  for (const auto& [index, seconds] : times.seconds) {
    state.counters["p50_ms_" + std::to_string(index)] = Percentile(seconds, 0.5) * 1e3;
    state.counters["p95_ms_" + std::to_string(index)] = Percentile(seconds, 0.95) * 1e3;
  }
  const int worst = worstSceneToDraw = times.Worst();
  const double worstP95 = Percentile(times.seconds[worst], 0.95);
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["worst_p95_ms"] = worstP95 * 1e3;
  state.counters["worst_over_floor"] = worstP95 / floor;
  state.SetLabel("worst: build index " + std::to_string(worst));
}
BENCHMARK(BM_DrawWholePlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WindowFrameOfTheHeaviestScene(benchmark::State& state) {
  const int heaviest = WorstSceneToDraw();
  Target target;
  if (heaviest < 0 || !target.renderer) {
    state.SkipWithError(heaviest < 0 ? "nothing was drawn" : SDL_GetError());
    return;
  }
  long frames = 0;
  GameView view(target.renderer, target.surface);
  for (auto _ : state) {
    double seconds = 0;
    frames = 0;
    bench::PlayRoad(60, [&](AppContext& context, double dt) {
      const bool timed = context.world().sceneIndex() == heaviest;
      const auto start = Clock::now();
      context.Frame(dt);
      if (!timed) return;
      view.Draw(context.world(), 1);
      SDL_RenderFlush(target.renderer);
      seconds += Seconds(start);
      ++frames;
    });
    state.SetIterationTime(frames ? seconds / static_cast<double>(frames) : 0);
  }
  state.SetLabel("build index " + std::to_string(heaviest) + ", " + std::to_string(frames) + " frames a play");
}
BENCHMARK(BM_WindowFrameOfTheHeaviestScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hangar::app

#else

static void BM_DrawWholePlay(benchmark::State& state) { state.SkipWithError("this build has no SDL2 window"); }
BENCHMARK(BM_DrawWholePlay);
static void BM_WindowFrameOfTheHeaviestScene(benchmark::State& state) {
  state.SkipWithError("this build has no SDL2 window");
}
BENCHMARK(BM_WindowFrameOfTheHeaviestScene);

#endif
