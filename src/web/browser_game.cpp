#include "web/browser_game.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <iostream>

#include "web/local_storage_prefs.h"

namespace hangar::app {
namespace {

constexpr double kAspect = static_cast<double>(kWebScreenWidth) / kWebScreenHeight;

// The canvas's bounding box on the page: left, top, width, height in CSS pixels.
EM_JS(void, BoundingBox, (const char* selector, double* box), {
  const r = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
  HEAPF64.set([r.left, r.top, r.width, r.height], box >> 3);
});

// The browser's back gesture goes back in the page's history: one entry of the
// page's own stands in front, and each time it is left, the back key is told
// and the entry is put back.
EM_JS(void, CatchBackGesture, (), {
  history.pushState({"hangar": true}, "");
  window.addEventListener("popstate", () => {
    history.pushState({"hangar": true}, "");
    _hangar_back_key();
  });
});

EM_JS(void, OpenAddress, (const char* address), { window.open(UTF8ToString(address), "_blank", "noopener"); });

// The page's part (index.html): full screen at the next tap or out of it, and the small notice for grown-ups.
// Names the page gives or reads are quoted: the closure compiler keeps those as they are.
EM_JS(void, PageWantsFullScreen, (int on), { if (Module["wantFullScreen"]) Module["wantFullScreen"](on !== 0); });
EM_JS(void, PageShowsStorageNotice, (int on), { if (Module["showStorageNotice"]) Module["showStorageNotice"](on !== 0); });

}  // namespace

bool OpenWebGl() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  // No depth or stencil buffer is asked for: the backend turns the depth test off, so what is
  // drawn later lies on top.
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_TRUE;   // the tests read the picture after the frame
  attributes.majorVersion = 1;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  // A failed creation gives zero or a negative result code, so a handle must be positive to count.
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    std::cerr << "web: this page has no WebGL\n";
    return false;
  }
  return true;
}

std::pair<int, int> LetterboxCanvas() {
  // The layout viewport: on a phone the window's inner size also counts a canvas still too wide from before.
  const double innerWidth = EM_ASM_DOUBLE({ return document.documentElement.clientWidth || window.innerWidth; });
  const double innerHeight = EM_ASM_DOUBLE({ return document.documentElement.clientHeight || window.innerHeight; });
  const double width = std::min(innerWidth, innerHeight * kAspect), height = width / kAspect;
  emscripten_set_element_css_size(kCanvas, width, height);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int bufferWidth = std::max(1, static_cast<int>(width * ratio + 0.5));
  const int bufferHeight = std::max(1, static_cast<int>(height * ratio + 0.5));
  emscripten_set_canvas_element_size(kCanvas, bufferWidth, bufferHeight);
  return {bufferWidth, bufferHeight};
}

BrowserGame::BrowserGame(std::unique_ptr<AppContext> context)
    : context_(std::move(context)), step_(*context_, *this) {}

bool BrowserGame::Run() {
  if (!OpenWebGl()) return false;
  backend_ = std::make_unique<WebGlBackend>();
  if (!backend_->ok()) return false;
  drawing_ = std::make_unique<FrameDrawing>(*backend_);
  buffer_ = LetterboxCanvas();

  // On the page a full-screen ad stays until the player closes it, as in the window.
  context_->ads().SetFullScreenSeconds(0);
  World& world = context_->world();
  world.screen().width = kWebScreenWidth;
  world.screen().height = kWebScreenHeight;
  world.device().openAddress = [](const std::string& address) { OpenAddress(address.c_str()); };
  storageUsable_ = PageStorageUsable();
  if (!storageUsable_) std::cerr << "web: the page may not use its local storage; progress lasts until it is closed\n";
  if (auto error = context_->Start(0)) {
    std::cerr << *error << '\n';
    return false;
  }
  Listen();
  emscripten_set_main_loop_arg([](void* self) { static_cast<BrowserGame*>(self)->Tick(); }, this, 0, false);
  return true;
}

void BrowserGame::Listen() {
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
  // Moves and the release count wherever they happen once the press was on the game.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  CatchBackGesture();
}

void BrowserGame::Tick() {
  if (!step_.Run(emscripten_get_now() / 1000)) LeaveForSplash();
  ShowStorageNotice();
}

// A page cannot close itself, and a dead page is no way to leave: the game's
// quit (the exit dialog's yes) goes back to the splash instead.
void BrowserGame::LeaveForSplash() {
  World& world = context_->world();
  world.device().quitRequested = false;
  world.LoadScene(0);
}

void BrowserGame::ShowStorageNotice() {
  const bool show = !storageUsable_ || context_->world().prefs()->HasUnsavedChanges();
  if (show == noticeShown_) return;
  noticeShown_ = show;
  PageShowsStorageNotice(show ? 1 : 0);
}

void BrowserGame::Heard(const World& world, const SoundEvent& event) { audio_.Heard(world, event); }

void BrowserGame::SyncSound(const World& world) { audio_.Sync(world); }

void BrowserGame::FollowParents(const ParentChoices& choices) {
  audio_.SetMuted(!choices.music, !choices.sounds);
  if (choices.fullScreen != fullScreenKey_) {
    fullScreenKey_ = choices.fullScreen;
    PageWantsFullScreen(fullScreenKey_ ? 1 : 0);
  }
}

void BrowserGame::Draw(World& world) {
  backend_->Begin(buffer_.first, buffer_.second, {kWebScreenWidth, kWebScreenHeight});
  drawing_->Draw(world, static_cast<float>(buffer_.second) / kWebScreenHeight);
}

// Just raises a flag in the world's device; the key is not acted on inside the browser's callback.
void BrowserGame::BackKey() { context_->world().device().backKeyReleased = true; }

void BrowserGame::Route(const std::optional<PointerAction>& action) {
  if (action) router_.Route(context_->world(), *action);
}

// Measured anew for each mouse or touch event, because scrolling or resizing can move the canvas.
// The box and the events' client positions both count from the viewport's corner, so they can be
// subtracted.
BrowserGame::CanvasBox BrowserGame::PlaceOfCanvas() {
  double box[4] = {};
  BoundingBox(kCanvas, box);
  return {{static_cast<float>(box[0]), static_cast<float>(box[1])}, {static_cast<float>(box[2]), static_cast<float>(box[3])}};
}

EM_BOOL BrowserGame::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& game = *static_cast<BrowserGame*>(self);
  // Presses and releases count for the left button alone. A move is not about a button, so it
  // passes whatever the field holds.
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const CanvasBox canvas = PlaceOfCanvas();
  const Vec2 at{static_cast<float>(event->clientX) - canvas.corner.x, static_cast<float>(event->clientY) - canvas.corner.y};
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      game.audio_.Start();
      game.Route(game.pointers_.MouseDown(at, canvas.size));
      // True cancels the browser's own answer to the press, such as starting a selection or a
      // drag.
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      game.Route(game.pointers_.MouseMove(at, canvas.size));
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      game.audio_.Start();
      game.Route(game.pointers_.MouseUp());
      return EM_FALSE;
    default:
      return EM_FALSE;
  }
}

// Returning true cancels the touch's default action: no scrolling, zooming, or mouse events made up from it.
EM_BOOL BrowserGame::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& game = *static_cast<BrowserGame*>(self);
  // Browsers count the end of a touch, not its start, as the gesture that allows sound.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) game.audio_.Start();
  const CanvasBox canvas = PlaceOfCanvas();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // The list also holds fingers this event is not about. Without the test, lifting one of two
    // fingers would release both.
    if (!touch.isChanged) continue;
    const Vec2 at{static_cast<float>(touch.clientX) - canvas.corner.x, static_cast<float>(touch.clientY) - canvas.corner.y};
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        game.Route(game.pointers_.TouchStart(touch.identifier, at, canvas.size));
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        game.Route(game.pointers_.TouchMove(touch.identifier, at, canvas.size));
        break;
      // Touch end and touch cancel both land here, so a cancelled finger does not stay pressed.
      default:
        game.Route(game.pointers_.TouchEnd(touch.identifier));
        break;
    }
  }
  return EM_TRUE;
}

EM_BOOL BrowserGame::OnKey(int, const EmscriptenKeyboardEvent* event, void* self) {
  auto& game = *static_cast<BrowserGame*>(self);
  game.audio_.Start();
  // The view makes this a comparison of the text, not of two pointers.
  if (std::string_view(event->key) != "Escape") return EM_FALSE;
  game.BackKey();
  return EM_TRUE;
}

EM_BOOL BrowserGame::OnResize(int, const EmscriptenUiEvent*, void* self) {
  static_cast<BrowserGame*>(self)->buffer_ = LetterboxCanvas();
  return EM_FALSE;
}

// A hidden page may never show again (the tab closed, the installed app
// stopped): the progress the storage did not take gets one more try.
EM_BOOL BrowserGame::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  if (event->hidden) static_cast<BrowserGame*>(self)->context_->world().prefs()->SaveUnsavedChanges();
  return EM_FALSE;
}

}  // namespace hangar::app
