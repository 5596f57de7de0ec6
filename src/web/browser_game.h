#pragma once
// The game in a web page: the world on a WebGL canvas ("#game") kept at 16:9
// in the middle of the page, the page's mouse and touches as pointers, Escape
// and the browser's back gesture as the device back key, sound through Web
// Audio once the player first touches, the preference store in the page's
// local storage. The page's own animation frames drive the game's frames.
// The parents' full-screen switch asks the page for full screen at the next
// tap; the game's quit goes back to the splash; a small notice tells a
// grown-up when progress is not being saved, and a page that goes hidden
// tries once more to save it.
#include <emscripten/html5.h>

#include <memory>
#include <optional>
#include <string>

#include "frontend/frame_drawing.h"
#include "frontend/frame_step.h"
#include "frontend/pointer_router.h"
#include "session/app_context.h"
#include "web/pointers.h"
#include "web/web_audio.h"
#include "web/webgl_backend.h"

namespace hangar::app {

inline constexpr int kWebScreenWidth = 1280, kWebScreenHeight = 720;
inline constexpr const char* kCanvas = "#game";

// Makes the canvas's WebGL context current; false (and why on stderr) when the page has none.
bool OpenWebGl();
// Sizes the canvas to the largest 16:9 area of the page and its drawing
// buffer to the device's pixels; the buffer's size.
std::pair<int, int> LetterboxCanvas();

class BrowserGame final : public FrontEndOutput {
 public:
  explicit BrowserGame(std::unique_ptr<AppContext> context);

  // Starts the game at build index 0 and hands the frames to the page; false when it cannot.
  bool Run();

  // For the page's tests: the world as the game sees it.
  World& world() { return context_->world(); }
  // The device back key (Escape, the back gesture).
  void BackKey();

  void Heard(const World& world, const SoundEvent& event) override;
  void SyncSound(const World& world) override;
  void FollowParents(const ParentChoices& choices) override;
  void Draw(World& world) override;

 private:
  void Listen();
  void Tick();
  void LeaveForSplash();
  // The notice shows while the page's storage cannot be used or has not taken the session's progress.
  void ShowStorageNotice();
  void Route(const std::optional<PointerAction>& action);
  // The canvas's place on the page, in CSS pixels.
  struct CanvasBox {
    Vec2 corner, size;
  };
  static CanvasBox PlaceOfCanvas();

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

  std::unique_ptr<AppContext> context_;
  FrameStep step_;
  std::unique_ptr<WebGlBackend> backend_;
  std::unique_ptr<FrameDrawing> drawing_;
  BrowserPointers pointers_{{kWebScreenWidth, kWebScreenHeight}};
  PointerRouter router_{{}};
  WebAudio audio_;
  std::pair<int, int> buffer_{kWebScreenWidth, kWebScreenHeight};
  bool fullScreenKey_ = false;   // the parents' full-screen choice when last looked at
  bool storageUsable_ = true;
  bool noticeShown_ = false;
};

}  // namespace hangar::app
