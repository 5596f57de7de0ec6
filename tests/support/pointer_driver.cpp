/*
 * Turns finger gestures given in world points into input events and world frames. Every gesture
 * queues its events first and then runs a frame, so the world handles them in that frame.
 * positions_ remembers where each pointer was last put, which is where its next drag begins.
 */
#include "support/pointer_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace hangar {

namespace {
int FramesFor(double seconds) {
  // Rounds rather than truncates, so 0.3 s stays 18 frames even if the division lands just below
  // 18.
  return static_cast<int>(std::lround(seconds / PointerDriver::kFrameTime));
}
}  // namespace

PointerDriver::PointerDriver(World& world, int pointerId) : world_(world), current_(pointerId) {}

PointerDriver& PointerDriver::UsePointer(int pointerId) {
  current_ = pointerId;
  return *this;
}

Vec2 PointerDriver::position() const {
  auto it = positions_.find(current_);
  return it == positions_.end() ? Vec2{} : it->second;
}

Vec2 PointerDriver::ScreenAt(Vec2 worldPoint) const { return world_.WorldToScreen({worldPoint.x, worldPoint.y, 0}); }

void PointerDriver::Press(Vec2 at) {
  positions_[current_] = at;
  world_.input().Press(current_, ScreenAt(at), at);
  RunFrames(1);
}

void PointerDriver::MoveTo(Vec2 at) {
  positions_[current_] = at;
  world_.input().Move(current_, ScreenAt(at), at);
  RunFrames(1);
}

void PointerDriver::Release() {
  // The position is kept after the release, so position() still answers with the last point.
  world_.input().Release(current_);
  RunFrames(1);
}

void PointerDriver::Tap(Vec2 at) {
  Press(at);
  Release();
}

void PointerDriver::DragTo(Vec2 to, double seconds) { DragTogether({{current_, to}}, seconds); }

void PointerDriver::DragTogether(const std::vector<Stroke>& strokes, double seconds) {
  std::vector<Vec2> from;
  // Start points are fixed before any move, so each step is computed from them and rounding does
  // not add up. A pointer never placed starts at the origin.
  for (const Stroke& s : strokes) from.push_back(positions_[s.pointerId]);
  // At least one frame keeps the division below from being by zero; a drag of 0 seconds jumps
  // straight to its end.
  const int frames = std::max(1, FramesFor(seconds));
  for (int f = 1; f <= frames; ++f) {
    const float t = static_cast<float>(f) / static_cast<float>(frames);
    for (size_t i = 0; i < strokes.size(); ++i) {
      const Vec2 at = from[i] + (strokes[i].to - from[i]) * t;
      positions_[strokes[i].pointerId] = at;
      world_.input().Move(strokes[i].pointerId, ScreenAt(at), at);
    }
    // One frame after all the strokes have moved, so the world sees the fingers move together.
    RunFrames(1);
  }
}

void PointerDriver::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) world_.Frame(kFrameTime);
}

void PointerDriver::RunSeconds(double seconds) { RunFrames(FramesFor(seconds)); }

}  // namespace hangar
