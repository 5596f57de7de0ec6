// Drawing a scene that holds as much as a scene may (platform/content_totals.h):
// every particle a scene may hold, bursting, and as many shapes, points of
// polygons and bytes of labels as it may draw at once, spread over the view, at
// 1280x720 with SDL's software renderer, the slowest the window can get.
//
// BM_DrawASceneAtTheLimits: one frame drawn, the drawing thread's processor
// time, averaged over 120 frames of play. The bursts come first in drawing
// order, so no still picture is kept: everything is drawn every frame. What
// the limits promise: a scene that passes lint draws a frame in a bounded time
// (about 40 ms here), not seconds.
#include <benchmark/benchmark.h>

#ifdef HANGAR_HAS_WINDOW

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content_totals.h"
#include "session/app_context.h"
#include "window/view.h"

namespace hangar::app {
namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 1280, kHeight = 720, kFrames = 120;
constexpr int kBurst = 500, kSquaresEach = 100, kPointsEach = 1000, kLabelBytes = 100;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string At(int i) { return "[" + std::to_string(i % 16 - 8) + ", " + std::to_string(i / 16 % 10 - 5) + "]"; }

// The scene's objects, as many of each kind as the totals allow, within the object limit.
std::string HeavyScene() {
  std::string objects = R"({"name": "camera", "position": [0, 0, -10], "camera": {}})";
  int made = 1;
  const auto add = [&](const std::string& name, int i, const std::string& rest) {
    objects += ",\n{\"name\": \"" + name + std::to_string(i) + "\", \"position\": " + At(i) + ", " + rest + "}";
    ++made;
  };
  for (int i = 0; i < static_cast<int>(SceneTotals::kMaxParticles) / kBurst; ++i)
    add("burst", i, R"("particles": {"count": 500, "loop": true, "playOnAwake": true, "speed": 3})");
  const int polygons = static_cast<int>(SceneTotals::kMaxPoints) / kPointsEach;
  const int labels = static_cast<int>(SceneTotals::kMaxTextBytes) / kLabelBytes;
  const int squares = (static_cast<int>(SceneTotals::kMaxShapes) - polygons - labels) / kSquaresEach;
  for (int i = 0; i < squares; ++i) {
    std::string shapes;
    for (int s = 0; s < kSquaresEach; ++s)
      shapes += std::string(s ? ", " : "") + R"({"rect": {"center": [)" + std::to_string(s % 10 * 0.12) + ", " +
                std::to_string(s / 10 * 0.12) + R"(], "size": [0.1, 0.1], "radius": 0.03}, "outline": [0, 0, 0, 1]})";
    add("squares", i, R"("sprite": {"shapes": [)" + shapes + "]}");
  }
  for (int i = 0; i < polygons; ++i) {
    std::string points;
    for (int p = 0; p < kPointsEach; ++p)
      points += std::string(p ? ", " : "") + "[" + std::to_string(p % 7 * 0.2) + ", " + std::to_string(p % 5 * 0.2) + "]";
    add("polygon", i, R"("sprite": {"shapes": [{"polygon": [)" + points + R"(], "outline": [0, 0, 0, 1]}]})");
  }
  for (int i = 0; i < labels; ++i)
    add("label", i, R"("sprite": {"shapes": [{"text": ")" + std::string(kLabelBytes, 'x') + R"(", "center": [0, 0], "height": 0.3}]})");
  while (made < static_cast<int>(SceneTotals::kMaxObjects)) add("thing", made, R"("active": true)");
  return R"({"scene": "heavy", "objects": [)" + objects + "]}\n";
}

void BM_DrawASceneAtTheLimits(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("scene_limits_bench-" + std::to_string(getpid()));
  fs::create_directories(folder / "scenes");
  fs::copy_file(fs::path(HANGAR_CONTENT_DIR) / "settings.json", folder / "settings.json",
                fs::copy_options::overwrite_existing);
  std::ofstream(folder / "scenes" / "4-heavy.json") << HeavyScene();
  AppOptions options;
  options.contentDir = folder;
  auto created = AppContext::Create(options, {});
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
    state.SkipWithError(errors->empty() ? "the scene does not load" : errors->front().c_str());
  } else if (!renderer) {
    state.SkipWithError(SDL_GetError());
  } else {
    AppContext& context = *std::get<std::unique_ptr<AppContext>>(created);
    context.world().screen().width = kWidth;
    context.world().screen().height = kHeight;
    context.Start(4);
    GameView view(renderer, surface);
    for (auto _ : state) {
      double seconds = 0;
      for (int frame = 0; frame < kFrames; ++frame) {
        context.Frame(1.0 / 60);
        const double start = ThreadSeconds();
        view.Draw(context.world(), 1);
        SDL_RenderFlush(renderer);
        seconds += ThreadSeconds() - start;
      }
      state.SetIterationTime(seconds / kFrames);
    }
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  fs::remove_all(folder);
}
BENCHMARK(BM_DrawASceneAtTheLimits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hangar::app

#else

static void BM_DrawASceneAtTheLimits(benchmark::State& state) { state.SkipWithError("this build has no SDL2 window"); }
BENCHMARK(BM_DrawASceneAtTheLimits);

#endif
