#include "window/screenshots.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/trace.h"
#include "autoplay/autoplay.h"
#include "window/png.h"
#include "window/view.h"

namespace hangar::app {
namespace {

constexpr int kFailed = 1, kContentError = 2;
constexpr double kFrameTime = 1.0 / 60;

struct SoftwareTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// Runs the scene's first seconds in `context` and writes its picture; the exit code.
int Shoot(const WindowOptions& options, AppContext& context, int buildIndex, GameView& view, SDL_Renderer* renderer,
          const std::filesystem::path& file) {
  World& world = context.world();
  world.screen().width = kScreenshotWidth;
  world.screen().height = kScreenshotHeight;
  if (auto error = context.Start(buildIndex)) {
    std::cerr << *error << '\n';
    return kContentError;
  }
  const std::unique_ptr<AutoPlayer> player = options.screenshotAutoplay ? MakeAutoPlayer() : nullptr;
  for (int frame = 0; frame < static_cast<int>(options.screenshotSeconds / kFrameTime + 0.5); ++frame) {
    if (player && !player->finished()) player->BeforeFrame(world);
    if (!context.Frame(kFrameTime)) break;
  }
  view.Draw(world, 1);
  std::vector<uint8_t> pixels(static_cast<size_t>(kScreenshotWidth) * kScreenshotHeight * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kScreenshotWidth * 4) != 0) {
    std::cerr << "screenshot: cannot read the picture: " << SDL_GetError() << '\n';
    return kFailed;
  }
  std::string error;
  if (!WritePng(file, kScreenshotWidth, kScreenshotHeight, pixels, error)) {
    std::cerr << "screenshot: " << error << '\n';
    return kFailed;
  }
  std::cout << file.string() << '\n';
  return 0;
}

}  // namespace

int RunScreenshots(const WindowOptions& options, AppContext& first) {
  const std::filesystem::path folder = *options.screenshotDir;
  std::error_code fault;
  std::filesystem::create_directories(folder, fault);
  if (fault) {
    std::cerr << "screenshot: cannot make " << folder.string() << ": " << fault.message() << '\n';
    return kFailed;
  }
  const std::vector<int> scenes =
      options.screenshotScenes.empty() ? first.content().BuildIndices() : options.screenshotScenes;

  SoftwareTarget target;
  target.surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenshotWidth, kScreenshotHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (target.surface) target.renderer = SDL_CreateSoftwareRenderer(target.surface);
  if (!target.renderer) {
    std::cerr << "screenshot: no software renderer: " << SDL_GetError() << '\n';
    return kFailed;
  }
  GameView view(target.renderer);

  TracePrinter printer(std::cout, std::cerr, false);
  const AppReporter reporter{[&printer](double t, EventKind kind, const std::string& text) { printer.Event(t, kind, text); },
                             [&printer](double t, const std::string& line) { printer.Notice(t, line); }};
  int result = 0;
  for (size_t i = 0; i < scenes.size(); ++i) {
    std::unique_ptr<AppContext> fresh;
    if (i > 0) {
      auto created = AppContext::Create(options.app, reporter);
      if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
        for (const std::string& line : *errors) std::cerr << line << '\n';
        return kContentError;
      }
      fresh = std::move(std::get<std::unique_ptr<AppContext>>(created));
    }
    const std::filesystem::path file = folder / ("scene-" + std::to_string(scenes[i]) + ".png");
    if (const int code = Shoot(options, i == 0 ? first : *fresh, scenes[i], view, target.renderer, file); code != 0) result = code;
  }
  return result;
}

}  // namespace hangar::app
