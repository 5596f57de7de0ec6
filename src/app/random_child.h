#pragma once
// A child let loose on the screen, for the soak: seeded random presses, holds,
// drags, releases, taps and back keys, aimed at what the scene holds (its
// colliders, the places its hint arrows mark) or anywhere in and around the
// view. At a child's pace one gesture comes every few tenths of a second to
// a few seconds, with one finger; faster, gestures follow each other within
// frames, with jumps, stray releases and a second finger.
#include <cstdint>
#include <optional>

#include "platform/math.h"
#include "platform/random.h"
#include "platform/world.h"

namespace hangar::app {

enum class Pace { Child, Fast };

// What the child did; taps and drags are counted among the presses too.
struct ChildCounts {
  uint64_t presses = 0, taps = 0, drags = 0, releases = 0, backs = 0, strays = 0;
  uint64_t inputs() const { return presses + releases + backs + strays; }
};

class RandomChild {
 public:
  explicit RandomChild(uint32_t seed) : random_(seed) {}

  void SetPace(Pace pace) { pace_ = pace; }
  // Queues this frame's input on `world`.
  void BeforeFrame(World& world);
  // Lifts every finger (before a new scene or a hand-over) and forgets the gesture in hand.
  void LetGo(World& world);
  const ChildCounts& counts() const { return counts_; }

 private:
  struct Finger {
    explicit Finger(int finger) : id(finger) {}
    int id;
    bool down = false;
    Vec2 at, from, to;
    double start = 0, end = 0;   // the move from `from` to `to`, then let go at `end`
    bool jumpy = false;
  };

  void StartGesture(World& world, double now);
  void StartFinger(World& world, Finger& finger, double now, double moveSeconds, bool moves);
  void Advance(World& world, Finger& finger, double now);
  Vec2 Target(World& world);
  double Gap();
  void Press(World& world, Finger& finger, Vec2 at);
  void MoveTo(World& world, Finger& finger, Vec2 at);
  void Release(World& world, Finger& finger);

  Random random_;
  Pace pace_ = Pace::Child;
  double nextGesture_ = 0;
  Finger first_{1}, second_{2};
  ChildCounts counts_;
};

}  // namespace hangar::app
