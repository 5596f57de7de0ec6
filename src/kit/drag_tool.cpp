/*
 * Gives drag tools a recorded home, hint-arrow placing and calls on the station script. Start must
 * have run before GoHome, which writes back the position and order saved there. Arrows are scene
 * objects found by name, so tools placing the same direction move the same arrow.
 */
#include "kit/drag_tool.h"

namespace hangar {

std::string_view ArrowObjectName(HintArrow direction) {
  switch (direction) {
    case HintArrow::Down: return "Arrow";
    case HintArrow::Left: return "Arrowleft";
    case HintArrow::Right: return "Arrowright";
    case HintArrow::Up: return "Arrowup";
  }
  // Reached only by a value outside the four enumerators.
  return "Arrow";
}

void DragTool::Start() {
  pos = object().WorldPosition();
  if (const Sprite* sprite = object().sprite()) sortOrder = sprite->sortingOrder;
}

void DragTool::downArrow(float pX, float pY) { PlaceArrow(HintArrow::Down, pX, pY); }
void DragTool::leftArrow(float pX, float pY) { PlaceArrow(HintArrow::Left, pX, pY); }
void DragTool::rightArrow(float pX, float pY) { PlaceArrow(HintArrow::Right, pX, pY); }
void DragTool::UpArrow(float pX, float pY) { PlaceArrow(HintArrow::Up, pX, pY); }

void DragTool::PlaceArrow(HintArrow direction, float x, float y) {
  const std::string_view name = ArrowObjectName(direction);
  Object* arrow = Find(name);
  if (!arrow) return;
  if (!arrow->sprite())
    world().ContentFault(std::string(info().name) + ": hint arrow \"" + arrow->name() + "\" has no sprite");
  ShowObject(*arrow, 0);
  world().tweens().Stop(*arrow);
  // The arrow's own direction is added to the class's set, so placing the same arrow twice does
  // not stack two copies of its behaviour.
  const HintArrows cleared = basics_.arrowsCleared.With(direction);
  for (HintArrow d : {HintArrow::Down, HintArrow::Left, HintArrow::Right, HintArrow::Up})
    if (cleared.Has(d)) RemoveArrowEffect(*arrow, d);
  // The arrow must be in place before its new behaviour starts, since that bobs from the position
  // it finds then.
  arrow->SetWorldPosition({x, y, 0});
  AttachArrowEffect(*arrow, direction);
  ShowObject(*arrow, 1);
}

void DragTool::SetSortingOrder(int32_t order) {
  if (Sprite* sprite = object().sprite()) sprite->sortingOrder = order;
}

void DragTool::GoHome() {
  SetSortingOrder(sortOrder);
  object().SetWorldPosition(pos);
}

void DragTool::PauseTweens() { world().tweens().Pause(object()); }
void DragTool::ResumeTweens() { world().tweens().Resume(object()); }

void DragTool::ShowToolArrow() {
  if (!basics_.toolArrow.empty()) Show(basics_.toolArrow);
}

void DragTool::HideToolArrow() {
  if (!basics_.toolArrow.empty()) Hide(basics_.toolArrow);
}

Object* DragTool::FindReportingOnce(std::string_view name) {
  Object* found = FindQuiet(name);
  // emplace reports true only for a name's first insertion, so the logging Find runs once per
  // name, while the quiet search is repeated and still finds an object that turns up later.
  if (!found && reportedMissing_.emplace(name).second) Find(name);  // Find logs the fault
  return found;
}

void DragTool::CallStep(std::string_view step) { CallOn(basics_.script, step); }

}  // namespace hangar
