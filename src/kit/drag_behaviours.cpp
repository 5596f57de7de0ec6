#include "kit/drag_behaviours.h"

#include <cmath>

#include "kit/rect.h"
#include "kit/uses.h"

namespace hangar {

namespace {

// Where a DragMixIngredients object counts as dropped in.
constexpr Rect kBowl{1.16f, 0.67f, 2.31f, 2.55f};

float AngleOf(float x, float y) { return std::atan2(y, x) * kRadToDeg; }

void ShiftOrders(Object& object, int32_t delta) {
  if (Sprite* sprite = object.sprite()) sprite->sortingOrder += delta;
  for (Object* child : object.children()) ShiftOrders(*child, delta);
}

}  // namespace

void DragMixIngredients::Start() { pos = object().localPosition(); }

bool DragMixIngredients::doBasicCollison() {
  if (!kBowl.StrictlyContains(object().WorldPosition())) return false;
  Hide("Arrow");
  SetEnabled(false);
  object().RemoveComponent(*this);
  object().RemoveCollider();
  changeOrder(-50);
  return true;
}

void DragMixIngredients::changeOrder(int32_t delta) { ShiftOrders(object(), delta); }

float RotateAxix::PointerAngle(const PointerEvent& event) const {
  const Vec2 at = world().WorldToScreen(object().WorldPosition());
  // Screen y grows downwards; angles count with y up, as in the world.
  return AngleOf(event.screen.x - at.x, at.y - event.screen.y);
}

void RotateAxix::OnPointerDown(const PointerEvent& event) {
  Log("123");
  const Vec3 ownX = object().WorldMatrix().Column(0);
  baseAngle = PointerAngle(event) - AngleOf(ownX.x, ownX.y);
}

void RotateAxix::OnPointerDrag(const PointerEvent& event) {
  float turn = PointerAngle(event) - baseAngle;
  // The turn is the object's rotation in the world; a parent's own turn counts towards it.
  if (const Object* parent = object().parent()) {
    const Vec3 parentX = parent->WorldMatrix().Column(0);
    turn -= AngleOf(parentX.x, parentX.y);
  }
  object().SetLocalEuler({0, 0, turn});
}

HANGAR_CLASS_INFO(Drag, .steps = {}, .fields = {HANGAR_FIELD(Drag, screenPoint)}, .uses = {});
HANGAR_CLASS_INFO(DragMixIngredients, .steps = {}, .fields = {}, .uses = {uses::Sprite("Arrow")},
                  .base = &Drag::Info);
HANGAR_CLASS_INFO(RotateAxix);

}  // namespace hangar
