/*
 * Plays random touches, strays and back keys into a world, with one finger at a slow pace and up
 * to two at the fast one. Each BeforeFrame first moves or lifts the fingers that are down, then
 * may start a gesture: StartGesture rolls its kind, StartFinger fixes its path and end and
 * presses, and Advance carries it through later frames. Times are game time. All choices draw from
 * `random_` in turn, so one more or one fewer draw changes everything that follows it.
 */
#include "app/random_child.h"

#include <array>
#include <string_view>
#include <vector>

namespace hangar::app {
namespace {

constexpr int kMouse = 0;
// Half the size of a 16:9 view 10 units high: about 8.89 by 5.
constexpr float kHalfWidth = 5 * 16.0f / 9, kHalfHeight = 5;
constexpr float kBeyondTheView = 1.1f;   // uniform points reach a little past the edges
constexpr float kJitter = 0.3f;
constexpr std::array<std::string_view, 6> kArrows = {"Arrow", "Arrowup", "Arrow1", "Arrow2", "Arrow3", "Arrow6"};

Vec2 Flat(Vec3 p) { return {p.x, p.y}; }

}  // namespace

void RandomChild::BeforeFrame(World& world) {
  const double now = world.gameTime();
  // Fingers advance before a gesture starts, so one lifted in this frame is free again at once.
  Advance(world, first_, now);
  Advance(world, second_, now);
  // This guarantees StartGesture a free finger. At the slow pace it needs the first one up, so the
  // second is never used there.
  if (now >= nextGesture_ && (!first_.down || (pace_ == Pace::Fast && !second_.down))) StartGesture(world, now);
}

void RandomChild::LetGo(World& world) {
  for (Finger* finger : {&first_, &second_})
    if (finger->down) Release(world, *finger);
  // Zero makes the wait over, so the next BeforeFrame may start a gesture at once.
  nextGesture_ = 0;
}

void RandomChild::StartGesture(World& world, double now) {
  // The gap runs from the start of this gesture, not its end. A long drag can outlast it, and the
  // next gesture then waits for a free finger.
  nextGesture_ = now + Gap();
  Finger& finger = first_.down ? second_ : first_;
  const float roll = random_.Value();
  const bool fast = pace_ == Pace::Fast;
  // The bounds are cumulative; for an even roll from 0 to 1 they give 2% back keys, 5% strays, 28%
  // taps, 20% holds and 45% drags.
  if (roll < 0.02f) {
    world.device().backKeyReleased = true;
    ++counts_.backs;
  } else if (roll < 0.07f) {
    // A finger lifted that was never down, or the mouse moved without a button.
    ++counts_.strays;
    if (random_.Value() < 0.5f) {
      // Goes straight to the input and not through Release, so `counts_.releases` leaves strays
      // out and matches the presses once both fingers are up.
      world.input().Release(finger.id);
    } else {
      const Vec2 at = Target(world);
      world.input().Move(kMouse, world.WorldToScreen({at.x, at.y, 0}));
    }
  } else if (roll < 0.35f) {
    ++counts_.taps;
    StartFinger(world, finger, now, 0, false);
  } else if (roll < 0.55f) {
    StartFinger(world, finger, now, fast ? random_.Range(0, 0.2f) : random_.Range(0.1f, 1.5f), false);
  } else {
    ++counts_.drags;
    StartFinger(world, finger, now, fast ? random_.Range(0.02f, 0.3f) : random_.Range(0.3f, 3), true);
    // Has to follow StartFinger, which clears the flag.
    finger.jumpy = fast && random_.Value() < 0.5f;
  }
}

void RandomChild::StartFinger(World& world, Finger& finger, double now, double moveSeconds, bool moves) {
  const Vec2 from = Target(world);
  finger.from = from;
  finger.to = moves ? Target(world) : from;
  finger.start = now;
  // A tap lets go on the next frame; a drag may stay a moment where it ended.
  finger.end = now + moveSeconds + (moves ? random_.Range(0, pace_ == Pace::Fast ? 0.1f : 1) : 0);
  finger.jumpy = false;
  Press(world, finger, from);
}

void RandomChild::Advance(World& world, Finger& finger, double now) {
  // A finger pressed at this very game time is left alone. A tap, whose end equals its start,
  // therefore stays down until the clock has moved on.
  if (!finger.down || now <= finger.start) return;
  if (now >= finger.end) {
    Release(world, finger);
    return;
  }
  const double span = finger.end - finger.start;
  const float t = span > 0 ? static_cast<float>((now - finger.start) / span) : 1;
  Vec2 at = finger.from + (finger.to - finger.from) * (t < 1 ? t : 1);
  // The shift, up to 1 unit on each axis, is added to this frame's point only; the path stays as
  // it was, so the jumps do not add up.
  if (finger.jumpy) at = at + Vec2{random_.Range(-1, 1), random_.Range(-1, 1)};
  MoveTo(world, finger, at);
}

// Aims at an object with a collider for half the rolls, at a hint arrow for a fifth, and anywhere
// in the view for the rest. An aim that finds nothing falls through to the view, so there is
// always a point.
Vec2 RandomChild::Target(World& world) {
  const float roll = random_.Value();
  if (roll < 0.5f) {
    // Gathered anew on each call, so no pointer is kept from one frame to the next. The test for
    // empty below also keeps the modulo from dividing by zero.
    std::vector<const Object*> touchable;
    for (const Object* object : world.Objects())
      if (object->collider() && object->ActiveInHierarchy()) touchable.push_back(object);
    if (!touchable.empty()) {
      const Object* object = touchable[random_.Next() % touchable.size()];
      return Flat(object->WorldPosition()) + Vec2{random_.Range(-kJitter, kJitter), random_.Range(-kJitter, kJitter)};
    }
  } else if (roll < 0.7f) {
    // Where a hint arrow stands, or just under it, where its place is.
    const Object* arrow = world.Find(kArrows[random_.Next() % kArrows.size()]);
    if (arrow) return Flat(arrow->WorldPosition()) + Vec2{0, random_.Range(-0.7f, 0.7f)};
  }
  const Object* camera = world.MainCamera();
  // Without a main camera the view is taken to be centred on the origin.
  const Vec2 centre = camera ? Flat(camera->WorldPosition()) : Vec2{0, 0};
  return centre + Vec2{random_.Range(-kHalfWidth, kHalfWidth) * kBeyondTheView,
                       random_.Range(-kHalfHeight, kHalfHeight) * kBeyondTheView};
}

double RandomChild::Gap() {
  return pace_ == Pace::Fast ? random_.Range(0, 0.05f) : random_.Range(0.3f, 2.5f);
}

// Half the events carry their exact world point, as the built-in player's do;
// the others only a screen point, as the window's do.
void RandomChild::Press(World& world, Finger& finger, Vec2 at) {
  finger.down = true;
  finger.at = at;
  ++counts_.presses;
  const Vec2 screen = world.WorldToScreen({at.x, at.y, 0});
  if (random_.Value() < 0.5f) {
    world.input().Press(finger.id, screen, at);
  } else {
    world.input().Press(finger.id, screen);
  }
}

void RandomChild::MoveTo(World& world, Finger& finger, Vec2 at) {
  finger.at = at;
  // Unlike a press, a finger's move always carries its exact world point.
  world.input().Move(finger.id, world.WorldToScreen({at.x, at.y, 0}), at);
}

void RandomChild::Release(World& world, Finger& finger) {
  finger.down = false;
  ++counts_.releases;
  world.input().Release(finger.id);
}

}  // namespace hangar::app
