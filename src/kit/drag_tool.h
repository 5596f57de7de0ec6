#pragma once
// The frame shared by the two kinds of drag tool (work tools and placement
// tools): the home position and sorting order recorded when the tool starts,
// the hint arrows it moves, and the call of the next step on the station
// script. A step of a station script attaches a tool to one named object; the
// object needs a sprite and a box collider. The kinds are in work_tool.h and
// placement_tool.h; a station declares each of its classes there as data.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "kit/arrow_effects.h"
#include "kit/draggable.h"
#include "kit/uses.h"

namespace hangar {

// The scene object each hint-arrow operation works on: "Arrow", "Arrowleft",
// "Arrowright", "Arrowup".
std::string_view ArrowObjectName(HintArrow direction);

// Reads a shared game counter of the world (the kit does not know where counters live).
using CounterReader = int32_t (*)(World&);

// A prefix followed by each number first..last: "balti" 1..6 names "balti1" .. "balti6".
struct NameRange {
  std::string prefix{};
  int first = 1, last = 1;
};

// What every class of both kinds declares.
struct DragToolBasics {
  std::string_view script;      // the object carrying the station script, "scene1" .. "scene11"
  std::string_view toolArrow;   // the hint arrow pointing at the waiting tool; empty: none
  HintArrows arrowsCleared;     // arrow behaviours every hint-arrow operation takes off
};

class DragTool : public Draggable {
 public:
  Vec3 pos;                 // home: the object's world position when the tool started
  int32_t sortOrder = 0;    // the object's sorting order when the tool started

  // Each puts its hint arrow at world point (pX, pY): hides it, stops its
  // tweens, takes off the arrow behaviours the class clears and the one of its
  // own direction, moves it there at z 0, gives it the behaviour of its
  // direction and shows it.
  void downArrow(float pX, float pY);
  void leftArrow(float pX, float pY);
  void rightArrow(float pX, float pY);
  void UpArrow(float pX, float pY);

 protected:
  explicit DragTool(DragToolBasics basics) : basics_(basics) {}

  void Start() override;
  void PlaceArrow(HintArrow direction, float x, float y);
  void SetSortingOrder(int32_t order);
  void GoHome();                          // back to `pos` with `sortOrder`
  void PauseTweens();
  void ResumeTweens();
  void ShowToolArrow();
  void HideToolArrow();
  void CallStep(std::string_view step);   // on the station script
  // Find for lookups made on every drag frame: a missing name is reported once per tool.
  Object* FindReportingOnce(std::string_view name);

 private:
  DragToolBasics basics_;
  std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace hangar

// The class table of a drag tool: no steps or fields, the scene-object names its
// traits rely on, and a sprite and a box collider to drag it by on its own object.
#define HANGAR_DRAG_TOOL_INFO(Class, traits)                                                  \
  HANGAR_CLASS_INFO(Class, .steps = {}, .fields = {}, .uses = (traits).Uses(), .base = nullptr, \
                    .needs = ::hangar::kDraggedNeeds)
