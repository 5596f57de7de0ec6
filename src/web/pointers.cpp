/*
 * Turns mouse and touch events into press, move and release actions on numbered pointers.
 * mouseHeld_ and fingers_ remember what is down, so a move or release without a press, or a second
 * press of something held, yields nothing.
 */
#include "web/pointers.h"

namespace hangar::app {
namespace {

constexpr int kMousePointer = 0;

}  // namespace

// On a 1280x720 screen, (100, 50) on a 640x360 canvas becomes (200, 100). A canvas without area
// leaves the point as it is, which avoids dividing by zero.
Vec2 BrowserPointers::ToScreen(Vec2 at, Vec2 canvas) const {
  if (canvas.x <= 0 || canvas.y <= 0) return at;
  return {at.x * screen_.x / canvas.x, at.y * screen_.y / canvas.y};
}

// With fingers on 1 and 3 the answer is 2. The search ends because the map holds finitely many
// fingers.
int BrowserPointers::FreeFingerPointer() const {
  for (int pointer = kMousePointer + 1;; ++pointer) {
    bool taken = false;
    for (const auto& [finger, used] : fingers_) taken = taken || used == pointer;
    if (!taken) return pointer;
  }
}

std::optional<PointerAction> BrowserPointers::MouseDown(Vec2 at, Vec2 canvas) {
  if (mouseHeld_) return std::nullopt;
  mouseHeld_ = true;
  return PointerAction{PointerAction::Kind::Press, kMousePointer, ToScreen(at, canvas)};
}

std::optional<PointerAction> BrowserPointers::MouseMove(Vec2 at, Vec2 canvas) {
  if (!mouseHeld_) return std::nullopt;
  return PointerAction{PointerAction::Kind::Move, kMousePointer, ToScreen(at, canvas)};
}

std::optional<PointerAction> BrowserPointers::MouseUp() {
  if (!mouseHeld_) return std::nullopt;
  mouseHeld_ = false;
  return PointerAction{PointerAction::Kind::Release, kMousePointer, {}};
}

std::optional<PointerAction> BrowserPointers::TouchStart(long finger, Vec2 at, Vec2 canvas) {
  if (fingers_.contains(finger)) return std::nullopt;
  const int pointer = FreeFingerPointer();
  fingers_[finger] = pointer;
  return PointerAction{PointerAction::Kind::Press, pointer, ToScreen(at, canvas)};
}

std::optional<PointerAction> BrowserPointers::TouchMove(long finger, Vec2 at, Vec2 canvas) {
  const auto it = fingers_.find(finger);
  if (it == fingers_.end()) return std::nullopt;
  return PointerAction{PointerAction::Kind::Move, it->second, ToScreen(at, canvas)};
}

std::optional<PointerAction> BrowserPointers::TouchEnd(long finger) {
  const auto it = fingers_.find(finger);
  if (it == fingers_.end()) return std::nullopt;
  // Copied out first, since erasing makes the iterator invalid.
  const int pointer = it->second;
  fingers_.erase(it);
  return PointerAction{PointerAction::Kind::Release, pointer, {}};
}

}  // namespace hangar::app
