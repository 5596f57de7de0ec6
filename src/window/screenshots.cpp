#include "window/screenshots.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "autoplay/autoplay.h"
#include "session/trace.h"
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

constexpr double kSettledFor = 1.5;       // seconds without an ending tween or a load
constexpr double kLongest = 30;           // seconds a scene may take to settle
constexpr int kSnapshotFrames = 15;       // frames between the pictures drawn in case the scene leaves

// Draws the world into the target, where it stays until the next drawing.
void Draw(World& world, GameView& view, SDL_Renderer* renderer) {
  view.Draw(world, 1);
  SDL_RenderFlush(renderer);
}

// The target's pixels as last drawn; false (and the reason on standard error) when they cannot be read.
bool ReadPicture(SDL_Renderer* renderer, std::vector<uint8_t>& pixels) {
  pixels.resize(static_cast<size_t>(kScreenshotWidth) * kScreenshotHeight * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kScreenshotWidth * 4) == 0)
    return true;
  std::cerr << "screenshot: cannot read the picture: " << SDL_GetError() << '\n';
  return false;
}

// Runs the scene until its picture is due and writes it; the exit code.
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
  const double end = options.screenshotAt.value_or(kLongest);
  std::vector<uint8_t> pixels;
  double quietSince = 0;
  bool taken = false;
  for (int frame = 0; frame < static_cast<int>(end / kFrameTime + 0.5); ++frame) {
    if (!options.screenshotAt && frame % kSnapshotFrames == 0) Draw(world, view, renderer);
    if (player && !player->finished()) player->BeforeFrame(world);
    if (!context.Frame(kFrameTime)) break;
    if (!options.screenshotAt && world.sceneIndex() != buildIndex) {
      taken = true;   // the last picture kept shows the scene as it left
      break;
    }
    if (world.tweens().endingCount() > 0) quietSince = world.gameTime();
    if (!options.screenshotAt && world.gameTime() - quietSince >= kSettledFor) break;
  }
  if (!taken) Draw(world, view, renderer);
  if (!ReadPicture(renderer, pixels)) return kFailed;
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
  GameView view(target.renderer, target.surface);

  TracePrinter printer(std::cout, std::cerr, false);
  const AppReporter reporter{[&printer](double t, EventKind kind, const std::string& text) { printer.Event(t, kind, text); },
                             [&printer](double t, const std::string& line) { printer.Notice(t, line); }};
  int result = 0;
  // Every scene in a context of its own, the first one's included: a scene
  // that goes on to another leaves objects that outlive loads (the music) behind.
  // The content is the first context's, loaded once.
  for (int scene : scenes) {
    auto created = AppContext::Create(options.app, reporter, first.content());
    if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
      for (const std::string& line : *errors) std::cerr << line << '\n';
      return kContentError;
    }
    AppContext& fresh = *std::get<std::unique_ptr<AppContext>>(created);
    const std::filesystem::path file = folder / ("scene-" + std::to_string(scene) + ".png");
    if (const int code = Shoot(options, fresh, scene, view, target.renderer, file); code != 0) result = code;
  }
  return result;
}

}  // namespace hangar::app
