#include "window/screenshots.h"

#include <SDL.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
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
constexpr int kSnapshotFrames = 15;       // frames between the pictures a scene that leaves is shown by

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

// A fresh context on the content loaded once, or nothing (the reasons on standard error).
std::unique_ptr<AppContext> FreshContext(const WindowOptions& options, const AppReporter& reporter,
                                         const ContentLibrary& content) {
  auto created = AppContext::Create(options.app, reporter, content);
  if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
    for (const std::string& line : *errors) std::cerr << line << '\n';
    return nullptr;
  }
  return std::move(std::get<std::unique_ptr<AppContext>>(created));
}

// What playing a scene came to.
struct Played {
  int frames = 0;      // frames played
  bool left = false;   // the last of them loaded another scene
};

// Plays the scene from its start for at most `limit` frames, or until (without
// --at) it leaves for another scene or has settled, or the game quits. With a
// `snapshot`, it is called before every kSnapshotFrames-th frame.
Played Play(const WindowOptions& options, AppContext& context, int buildIndex, int limit,
            const std::function<void()>& snapshot) {
  World& world = context.world();
  const std::unique_ptr<AutoPlayer> player = options.screenshotAutoplay ? MakeAutoPlayer() : nullptr;
  Played played;
  double quietSince = 0;
  while (played.frames < limit) {
    if (snapshot && played.frames % kSnapshotFrames == 0) snapshot();
    if (player && !player->finished()) player->BeforeFrame(world);
    ++played.frames;
    if (!context.Frame(kFrameTime)) break;
    if (!options.screenshotAt && world.sceneIndex() != buildIndex) {
      played.left = true;
      break;
    }
    if (world.tweens().endingCount() > 0) quietSince = world.gameTime();
    if (!options.screenshotAt && world.gameTime() - quietSince >= kSettledFor) break;
  }
  return played;
}

std::optional<std::string> Begin(AppContext& context, int buildIndex) {
  World& world = context.world();
  world.screen().width = kScreenshotWidth;
  world.screen().height = kScreenshotHeight;
  return context.Start(buildIndex);
}

// Runs the scene until its picture is due and writes it; the exit code. A
// scene that leaves is shown by the last snapshot before it left: on a
// temporary profile, the scene plays the same again, so the snapshot is drawn
// only then, in a fresh context that prints nothing, at its frame; on the
// player's profile, which the first play changes, every snapshot is drawn as
// the scene plays.
int Shoot(const WindowOptions& options, AppContext& context, int buildIndex, GameView& view, SDL_Renderer* renderer,
          std::vector<uint8_t>& pixels, const std::filesystem::path& file) {
  if (auto error = Begin(context, buildIndex)) {
    std::cerr << *error << '\n';
    return kContentError;
  }
  World& world = context.world();
  const int limit = static_cast<int>(options.screenshotAt.value_or(kLongest) / kFrameTime + 0.5);
  const bool playsAgain = !options.app.profile;
  std::function<void()> snapshot;
  if (!options.screenshotAt && !playsAgain) snapshot = [&] { Draw(world, view, renderer); };
  const Played played = Play(options, context, buildIndex, limit, snapshot);
  if (!played.left) {
    Draw(world, view, renderer);
  } else if (playsAgain) {
    const std::unique_ptr<AppContext> again = FreshContext(options, AppReporter{}, context.content());
    if (!again) return kContentError;
    if (auto error = Begin(*again, buildIndex)) {
      std::cerr << *error << '\n';
      return kContentError;
    }
    Play(options, *again, buildIndex, (played.frames - 1) / kSnapshotFrames * kSnapshotFrames, nullptr);
    Draw(again->world(), view, renderer);
  }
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
  std::vector<uint8_t> pixels;
  // Every scene in a context of its own, the first one's included: a scene
  // that goes on to another leaves objects that outlive loads (the music) behind.
  // The content is the first context's, loaded once.
  for (int scene : scenes) {
    const std::unique_ptr<AppContext> fresh = FreshContext(options, reporter, first.content());
    if (!fresh) return kContentError;
    const std::filesystem::path file = folder / ("scene-" + std::to_string(scene) + ".png");
    if (const int code = Shoot(options, *fresh, scene, view, target.renderer, pixels, file); code != 0) result = code;
  }
  return result;
}

}  // namespace hangar::app
