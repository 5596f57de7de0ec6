#include "kit/draggable.h"

#include <algorithm>

namespace hangar {

EventList::Handle EventList::Subscribe(std::function<void()> subscriber) {
  entries_.push_back({next_, std::move(subscriber)});
  return next_++;
}

void EventList::Unsubscribe(Handle handle) {
  std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
}

void EventList::Invoke() const {
  const std::vector<Entry> snapshot = entries_;
  for (const Entry& e : snapshot) e.call();
}

Vec3 Draggable::PointerWorldPoint(const PointerEvent& event) const {
  return world().ScreenToWorld(event.screen, screenPoint.z);
}

void Draggable::OnPointerDown(const PointerEvent& event) {
  offset = object().WorldPosition() - PointerWorldPoint(event);
  Pressed();
  ActionDownEvent.Invoke();
}

void Draggable::OnPointerDrag(const PointerEvent& event) {
  const Vec3 p = PointerWorldPoint(event);
  object().SetWorldPosition({p.x + offset.x, p.y + offset.y, 0});
  Dragged();
  ActionMoveEvent.Invoke();
}

void Draggable::OnPointerUp(const PointerEvent&) {
  world().input().cursorVisible = true;
  Released();
  ActionUpEvent.Invoke();
}

}  // namespace hangar
