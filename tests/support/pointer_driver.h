#pragma once
// Drives a World the way a player's fingers would: presses, moves and releases
// at world points (converted to screen pixels through the main camera), each
// followed by frames of a fixed 1/60 s. One driver handles any number of
// pointers; UsePointer picks the one the single-pointer calls act on.
//
//   PointerDriver d(world);
//   d.Tap({2, 1});
//   d.Press({0, 0});
//   d.DragTo({3, 0}, 0.5);
//   d.Release();
#include <map>
#include <vector>

#include "platform/math.h"

namespace hangar {

class World;

class PointerDriver {
 public:
  static constexpr double kFrameTime = 1.0 / 60;

  explicit PointerDriver(World& world, int pointerId = 1);

  PointerDriver& UsePointer(int pointerId);
  int pointerId() const { return current_; }
  Vec2 position() const;        // where the current pointer was last put, in world units
  Vec2 ScreenAt(Vec2 worldPoint) const;

  // Each queues its event and runs one frame.
  void Press(Vec2 at);
  void MoveTo(Vec2 at);
  void Release();
  // Press, one frame, release, one frame.
  void Tap(Vec2 at);
  // Moves in a straight line from the current position, one move a frame over
  // `seconds` (at least one frame), and keeps holding.
  void DragTo(Vec2 to, double seconds);

  // Several held pointers moving at once, each in a straight line to its point.
  struct Stroke {
    int pointerId;
    Vec2 to;
  };
  void DragTogether(const std::vector<Stroke>& strokes, double seconds);

  void RunFrames(int frames);
  void RunSeconds(double seconds);  // whole frames, rounded to the nearest

 private:
  World& world_;
  int current_;
  std::map<int, Vec2> positions_;
};

}  // namespace hangar
