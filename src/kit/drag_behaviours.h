#pragma once
// Pointer behaviours attached by scene content: plain dragging, dragging with a
// drop test, and turning with the finger.
#include "kit/draggable.h"

namespace hangar {

// Follows the pointer while held, at z 0, with the subscriber lists of every draggable.
class Drag : public Draggable {
  HANGAR_CLASS(Drag)
};

// A `Drag` that remembers where it started and can test whether it was dropped
// into its bowl.
class DragMixIngredients : public Drag {
  HANGAR_CLASS(DragMixIngredients)
 public:
  Vec3 pos;   // the object's local position when the component started
  void Start() override;

  // True when the object's world position is strictly inside the bowl; then it
  // hides "Arrow", gives up being dragged (this component and the box collider
  // go) and sinks 50 sorting orders. Otherwise false, and nothing changes.
  bool doBasicCollison();
  // Moves the sorting order of every sprite on the object and its descendants by `delta`.
  void changeOrder(int32_t delta);
};

// Turns about z with the pointer, keeping the angle between the pointer and the
// object's own x axis that it had at the press.
class RotateAxix : public Script {
  HANGAR_CLASS(RotateAxix)
 public:
  float baseAngle = 0;   // degrees between the pointer direction and the object's x axis at press
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;

 private:
  float PointerAngle(const PointerEvent& event) const;
};

}  // namespace hangar
