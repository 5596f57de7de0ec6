#pragma once
// The player's pointers from the page's mouse and touch events: the left
// mouse button is pointer 0, and each finger gets the smallest free number
// from 1 while it touches. Positions come in CSS pixels of the game's canvas
// (which the page keeps at 16:9) and go out in the world's screen pixels.
// The page takes touches with their default action cancelled, so the mouse
// events a browser would make up from them never come: a touch counts once.
#include <map>
#include <optional>

#include "frontend/pointer_router.h"
#include "platform/math.h"

namespace hangar::app {

class BrowserPointers {
 public:
  // `screen`: the world's screen size; `canvas`: the canvas's size in CSS pixels at the event.
  explicit BrowserPointers(Vec2 screen) : screen_(screen) {}

  std::optional<PointerAction> MouseDown(Vec2 at, Vec2 canvas);
  std::optional<PointerAction> MouseMove(Vec2 at, Vec2 canvas);
  std::optional<PointerAction> MouseUp();

  std::optional<PointerAction> TouchStart(long finger, Vec2 at, Vec2 canvas);
  std::optional<PointerAction> TouchMove(long finger, Vec2 at, Vec2 canvas);
  // A touch ended or was cancelled.
  std::optional<PointerAction> TouchEnd(long finger);

 private:
  Vec2 ToScreen(Vec2 at, Vec2 canvas) const;
  int FreeFingerPointer() const;

  Vec2 screen_;
  std::map<long, int> fingers_;
  bool mouseHeld_ = false;
};

}  // namespace hangar::app
