/*
 * Tracks which pointer holds an object and moves the object with it. A press records the holder
 * and the grab offset. Later drags and the release count only if they come from that holder, and
 * each of the three runs the subclass hook before the subscribers.
 */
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
  // A subscriber may change entries_ while it is being called, so the loop walks a copy.
  const std::vector<Entry> snapshot = entries_;
  for (const Entry& e : snapshot) e.call();
}

Vec3 Draggable::PointerWorldPoint(const PointerEvent& event) const {
  return world().PointerWorldPoint(event, screenPoint.z);
}

bool Draggable::Handles(const PointerEvent& event) const {
  return !removalPending() && holder_ == event.pointerId;
}

// A holder whose release never reached the component (its object was inactive
// then) no longer holds it.
bool Draggable::HeldByAnotherPointer(const PointerEvent& event) const {
  if (!holder_ || *holder_ == event.pointerId) return false;
  const Pointer* pointer = world().input().Find(*holder_);
  return pointer && pointer->held && pointer->pressedObject == object().id();
}

void Draggable::OnPointerDown(const PointerEvent& event) {
  if (removalPending() || HeldByAnotherPointer(event)) return;
  holder_ = event.pointerId;
  // Pressed at world x 2 on an object at x 5, the offset is 3; a drag to x 4 then puts the object
  // at 7 instead of snapping it to the pointer.
  offset = object().WorldPosition() - PointerWorldPoint(event);
  Pressed();
  ActionDownEvent.Invoke();
}

void Draggable::OnPointerDrag(const PointerEvent& event) {
  if (!Handles(event)) return;
  const Vec3 p = PointerWorldPoint(event);
  object().SetWorldPosition({p.x + offset.x, p.y + offset.y, 0});
  Dragged();
  ActionMoveEvent.Invoke();
}

void Draggable::OnPointerUp(const PointerEvent& event) {
  if (!Handles(event)) return;
  holder_.reset();
  world().input().cursorVisible = true;
  Released();
  ActionUpEvent.Invoke();
}

}  // namespace hangar
