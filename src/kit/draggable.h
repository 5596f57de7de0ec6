#pragma once
// The pointer handling shared by everything the player drags: the drag tools
// and the `Drag` behaviours. In order:
//   press:   take the grab offset, the class's own press, the press subscribers;
//   drag:    follow the pointer at z 0, the class's own drag, the drag subscribers
//            (the engine calls this on every frame the pointer is held, moved or not);
//   release: show the pointer cursor, the class's own release, the release subscribers.
// Only the pointer that pressed the object is handled, until its release: the
// engine gives every pointer held on the object its own calls. Once the
// component's removal is pending (a tool that succeeded), nothing is handled.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/script.h"

namespace hangar {

// Parameterless subscribers, notified in the order they subscribed. A change
// made while the list is being notified counts from the next notification.
class EventList {
 public:
  using Handle = uint64_t;
  Handle Subscribe(std::function<void()> subscriber);
  void Unsubscribe(Handle handle);
  void Invoke() const;
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Handle handle;
    std::function<void()> call;
  };
  std::vector<Entry> entries_;
  Handle next_ = 1;
};

class Draggable : public Script {
 public:
  Vec3 screenPoint;   // its z is the depth of the pointer world point; nothing sets it
  Vec3 offset;        // object world position minus pointer world point, taken at each press
  EventList ActionDownEvent, ActionMoveEvent, ActionUpEvent;

  void OnPointerDown(const PointerEvent& event) final;
  void OnPointerDrag(const PointerEvent& event) final;
  void OnPointerUp(const PointerEvent& event) final;

 protected:
  virtual void Pressed() {}
  virtual void Dragged() {}
  virtual void Released() {}

 private:
  Vec3 PointerWorldPoint(const PointerEvent& event) const;
  bool Handles(const PointerEvent& event) const;
  bool HeldByAnotherPointer(const PointerEvent& event) const;

  std::optional<int> holder_;   // the pointer that pressed the object, until its release
};

}  // namespace hangar
