// The game window: a resizable 16:9 view of the world, letterboxed at any size,
// with sound, mouse and touch, the back key and the ad placeholders.
#include "window/window.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "frontend/frame_step.h"
#include "frontend/pointer_router.h"
#include "window/audio.h"
#include "window/opener.h"
#include "window/pointers.h"
#include "window/screenshots.h"
#include "window/trace_file.h"
#include "window/view.h"

namespace hangar::app {
namespace {

constexpr int kNoWindow = 1, kContentError = 2;
constexpr int kLogicalWidth = 1280, kLogicalHeight = 720;
constexpr double kShortestFrame = 1.0 / 60;        // without vsync the loop waits out the rest
constexpr float kDesktopShare = 0.8f;              // of a desktop too small for the window's first size

// The window's first size: the logical size, or less where it would not fit the desktop.
SDL_Point FirstWindowSize() {
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return {kLogicalWidth, kLogicalHeight};
  const float w = static_cast<float>(desktop.w) * kDesktopShare, h = static_cast<float>(desktop.h) * kDesktopShare;
  const float scale = std::min({w / kLogicalWidth, h / kLogicalHeight, 1.0f});
  return {static_cast<int>(kLogicalWidth * scale), static_cast<int>(kLogicalHeight * scale)};
}

class Window final : public FrontEndOutput {
 public:
  Window(const WindowOptions& options, AppContext& context) : options_(options), context_(context) {}
  ~Window();

  int Run();

  void Heard(const World& world, const SoundEvent& event) override;
  void SyncSound(const World& world) override;
  // Muting, and full screen when the parents' choice changes.
  void FollowParents(const ParentChoices& choices) override;
  void Draw(World& world) override;

 private:
  bool Open();
  void OpenServices();
  // False once the player closes the window.
  bool HandleEvents();
  float PixelScale() const;
  // Full screen that holds with or without a window manager: the window is first
  // moved and sized to cover its display itself (without a window manager nothing
  // else would change its size, while SDL takes it for the display's), then marked
  // full screen; back in a window it gets its old place and size again.
  void SetFullScreen(bool on);
  void CoverDisplay();
  // Full screen on the display the window is on now, at that display's size.
  void RefitFullScreen();

  const WindowOptions& options_;
  AppContext& context_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  std::unique_ptr<PointerMapper> pointers_;
  std::unique_ptr<GameView> view_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<TraceFile> trace_;
  AddressOpener opener_;
  PointerRouter router_{[this](double t, const std::string& line) {
    if (trace_) trace_->Line(t, "input", line);
  }};
  bool cursorShown_ = true;
  bool fullScreen_ = false;
  bool fullScreenKey_ = false;   // the parents' full-screen choice when last looked at
  SDL_Rect windowed_{};          // the window's place and size before full screen
  FrameStep step_{context_, *this};
};

Window::~Window() {
  view_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  pointers_.reset();
  if (window_) SDL_DestroyWindow(window_);
  audio_.reset();
  SDL_Quit();
}

bool Window::Open() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "hangar: no window: " << SDL_GetError() << "; try 'hangar --headless'\n";
    return false;
  }
  const SDL_Point size = FirstWindowSize();
  window_ = SDL_CreateWindow("Little Hangar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::cerr << "hangar: no window: " << SDL_GetError() << '\n';
    return false;
  }
  // Before the renderer: the mapper must see finger events before the renderer rewrites them.
  pointers_ = std::make_unique<PointerMapper>([this](float x, float y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(x * static_cast<float>(w)),
                              static_cast<int>(y * static_cast<float>(h)), &lx, &ly);
    return Vec2{lx, ly};
  });
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    std::cerr << "hangar: no renderer: " << SDL_GetError() << '\n';
    return false;
  }
  SDL_RendererInfo info;
  vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
  view_ = std::make_unique<GameView>(renderer_);
  // Opened as a window and then made full screen, the one way that works without a window manager.
  fullScreenKey_ = context_.parentChoices().fullScreen;
  SetFullScreen(options_.fullScreen || fullScreenKey_);
  return true;
}

void Window::OpenServices() {
  if (!options_.mute) {
    std::string error;
    audio_ = AudioOutput::Open(error);
    if (!audio_) std::cerr << "window: no sound: " << error << '\n';
  }
  std::string error;
  trace_ = TraceFile::FromEnvironment(error);
  if (!error.empty()) std::cerr << error << '\n';
  // The context reports only while it runs frames, all of them inside Run.
  context_.AddEventListener([this](double t, EventKind kind, const std::string& text) {
    if (trace_) trace_->Event(t, kind, text);
  });

  // In the window a full-screen ad stays until the player closes it.
  context_.ads().SetFullScreenSeconds(0);

  World& world = context_.world();
  world.screen().width = kLogicalWidth;
  world.screen().height = kLogicalHeight;
  world.device().openAddress = [this](const std::string& address) { opener_.Open(address); };
}

float Window::PixelScale() const {
  float x = 1, y = 1;
  SDL_RenderGetScale(renderer_, &x, &y);
  return y > 0 ? y : 1;
}

void Window::SetFullScreen(bool on) {
  if (on == fullScreen_) return;
  fullScreen_ = on;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    CoverDisplay();
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

void Window::CoverDisplay() {
  SDL_Rect display;
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return;
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
}

void Window::RefitFullScreen() {
  if (!fullScreen_) return;
  SDL_SetWindowFullscreen(window_, 0);
  CoverDisplay();
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Heard(const World& world, const SoundEvent& event) {
  if (audio_) audio_->Heard(world, event);
}

void Window::SyncSound(const World& world) {
  if (audio_) audio_->Sync(world);
}

void Window::FollowParents(const ParentChoices& choices) {
  if (audio_) audio_->SetMuted(!choices.music, !choices.sounds);
  if (choices.fullScreen != fullScreenKey_) {
    fullScreenKey_ = choices.fullScreen;
    SetFullScreen(choices.fullScreen);
  }
}

void Window::Draw(World& world) {
  if (world.input().cursorVisible != cursorShown_) {
    cursorShown_ = world.input().cursorVisible;
    SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
  }
  view_->Draw(world, PixelScale());
  SDL_RenderPresent(renderer_);
}

bool Window::HandleEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return false;
    if ((event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) ||
        event.type == SDL_DISPLAYEVENT)
      RefitFullScreen();
    if (event.type == SDL_KEYUP &&
        (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
      context_.world().device().backKeyReleased = true;
      if (trace_) trace_->Line(context_.world().gameTime(), "input", "back");
    }
    if (event.type == SDL_KEYUP && event.key.keysym.scancode == SDL_SCANCODE_F11) {
      SetFullScreen(!fullScreen_);
      fullScreenKey_ = fullScreen_;
      context_.KeepFullScreen(fullScreen_);
    }
    if (auto action = pointers_->Map(event)) router_.Route(context_.world(), *action);
  }
  return true;
}

int Window::Run() {
  if (!Open()) return kNoWindow;
  OpenServices();
  if (auto error = context_.Start(options_.scene)) {
    std::cerr << *error << '\n';
    return kContentError;
  }
  FollowParents(context_.parentChoices());
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    if (!HandleEvents()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const bool running = step_.Run(static_cast<double>(now) / ticksPerSecond);
    opener_.Reap();
    if (!running) break;
    if (!vsync_) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
      if (spent < kShortestFrame) SDL_Delay(static_cast<Uint32>((kShortestFrame - spent) * 1000));
    }
  }
  return 0;
}

}  // namespace

int RunWindow(const WindowOptions& options, AppContext& context) {
  if (options.screenshotDir) return RunScreenshots(options, context);
  Window window(options, context);
  return window.Run();
}

}  // namespace hangar::app
