/*
 * Turns SDL mouse and finger events into press, move and release actions on numbered pointers.
 * Watch records finger positions as events are queued; Map later takes each event, finds its
 * recorded position through WindowPosition and converts it to logical coordinates. `fingers_`
 * holds the touching fingers, so moves and releases reach the pointer number their press was
 * given.
 */
#include "window/pointers.h"

namespace hangar::app {
namespace {

constexpr int kMousePointer = 0;

bool IsFinger(Uint32 type) { return type == SDL_FINGERDOWN || type == SDL_FINGERMOTION || type == SDL_FINGERUP; }

}  // namespace

PointerMapper::PointerMapper(FingerToLogical fingerToLogical) : fingerToLogical_(std::move(fingerToLogical)) {
  // SDL keeps this raw pointer until the destructor removes the watch, hence no copying.
  SDL_AddEventWatch(Watch, this);
}

PointerMapper::~PointerMapper() { SDL_DelEventWatch(Watch, this); }

int PointerMapper::Watch(void* self, SDL_Event* event) {
  if (IsFinger(event->type)) {
    const SDL_TouchFingerEvent& f = event->tfinger;
    static_cast<PointerMapper*>(self)->queued_.push_back({f.type, f.touchId, f.fingerId, f.x, f.y});
  }
  // SDL ignores the result of an event watch, so this does not filter the event out.
  return 0;
}

// The finger's own position, as it was queued; events reach the mapper in queue order.
Vec2 PointerMapper::WindowPosition(const SDL_TouchFingerEvent& event) {
  // Entries that do not match are dropped on the way. Some are left over from touches made from
  // the mouse, which Watch records but Map rejects without asking for a position.
  while (!queued_.empty()) {
    const QueuedFinger front = queued_.front();
    queued_.pop_front();
    if (front.type == event.type && front.touch == event.touchId && front.finger == event.fingerId)
      return {front.x, front.y};
  }
  // With no recorded entry, the event's own position has to do.
  return {event.x, event.y};
}

// Tries numbers upwards from 1, as 0 is the mouse: with 1 and 3 taken it gives 2. It ends because
// `fingers_` is finite.
int PointerMapper::FreeFingerPointer() const {
  for (int pointer = 1;; ++pointer) {
    bool used = false;
    for (const auto& [finger, taken] : fingers_) used = used || taken == pointer;
    if (!used) return pointer;
  }
}

std::optional<PointerAction> PointerMapper::Map(const SDL_Event& event) {
  using Kind = PointerAction::Kind;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return std::nullopt;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Only a change of state counts, so a repeated press or a release without a press gives no
      // action.
      if (down == mouseHeld_) return std::nullopt;
      mouseHeld_ = down;
      return PointerAction{down ? Kind::Press : Kind::Release, kMousePointer,
                           {static_cast<float>(b.x), static_cast<float>(b.y)}};
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return std::nullopt;
      return PointerAction{Kind::Move, kMousePointer, {static_cast<float>(m.x), static_cast<float>(m.y)}};
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // a mouse already counted as the mouse
      // Done before the checks below, so the recorded entry is used up even when the event leads
      // to no action.
      const Vec2 window = WindowPosition(f);
      const auto key = std::make_pair(f.touchId, f.fingerId);
      auto it = fingers_.find(key);
      if (event.type == SDL_FINGERDOWN) {
        // A finger already down keeps its pointer; a second press would otherwise replace the
        // number without a release.
        if (it != fingers_.end()) return std::nullopt;
        const int pointer = FreeFingerPointer();
        fingers_[key] = pointer;
        return PointerAction{Kind::Press, pointer, fingerToLogical_(window.x, window.y)};
      }
      if (it == fingers_.end()) return std::nullopt;
      const int pointer = it->second;
      if (event.type == SDL_FINGERMOTION) return PointerAction{Kind::Move, pointer, fingerToLogical_(window.x, window.y)};
      // Frees the number for the next finger. The release carries no real position, just a default
      // one.
      fingers_.erase(it);
      return PointerAction{Kind::Release, pointer, {}};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace hangar::app
