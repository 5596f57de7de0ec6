#pragma once
// Work tools: a tool (hammer, chalk, cutter, welder, spray, drill, mould) that
// acts only when its object has the class's name, and fires in the first of
// its drop zones that holds, snapping the tool and calling a step. A station
// declares a class as data plus, where it has extra effects, a few hooks:
//
//   const WorkToolTraits kMould{
//       .script = "scene1", .acts_on = NameRange{"balti", 1, 6}, .held_order = 100,
//       .tool_arrow = "Arrow1", .drop_arrow = ArrowAt{-4.3f, 1.25f},
//       .zones = {{.rect = {-7.9f, -4.9f, -0.25f, 3.2f}, .snap = {-6.85f, 1.25f},
//                  .log = NumberedLog{"Balti  ", " debug"}, .step = "BaltiRotate"}}};
//
//   class s1_Drag1 final : public WorkTool {
//     HANGAR_CLASS(s1_Drag1)
//    public:
//     s1_Drag1() : WorkTool(kMould) {}
//   };
//   HANGAR_DRAG_TOOL_INFO(s1_Drag1, kMould);
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/drag_tool.h"
#include "kit/rect.h"

namespace hangar {

// The name a work tool acts on: a fixed name, or a prefix followed by one of
// the numbers first..last (tried in turn; the first match acts).
struct NameIs {
  std::string name{};
};
using NameTest = std::variant<NameIs, NameRange>;

// Where the drop hint arrow goes on press. Over an object X: at X's local
// position, used as a world position, kDropArrowAbove higher (dy higher where given).
inline constexpr float kDropArrowAbove = 0.5f;

struct ArrowAt {
  float x = 0, y = 0;
};
struct ArrowOver {
  std::string name{};
};
// Over the object named prefix + the counter's current value; first..last are
// the values the station uses, for the content check.
struct ArrowOverCounted {
  std::string prefix{};
  CounterReader counter = nullptr;
  int first = 1, last = 1;
  float dy = kDropArrowAbove;
};
// A point the station computes from the world's state; none: no drop hint arrow.
// `forZone` gives the point for the counter value a zone is live at, for the
// content check (none: the check has no place for it).
struct ArrowFrom {
  std::optional<Vec2> (*point)(World&) = nullptr;
  std::optional<Vec2> (*forZone)(int32_t counterValue) = nullptr;
};
using DropArrow = std::variant<ArrowAt, ArrowOver, ArrowOverCounted, ArrowFrom>;

// An object's local position found by name; none when there is no such object.
using LocalPositionOf = std::function<std::optional<Vec3>(const std::string& name)>;

// The point the drop hint arrow goes to, over an object X that `localPositionOf`
// finds; an ArrowOverCounted stands over the object numbered `counterValue`
// (the tool passes its counter's current value). None: no drop hint arrow, or
// an ArrowFrom, whose point only the running tool can compute.
std::optional<Vec2> DropArrowPoint(const DropArrow& arrow, int counterValue, const LocalPositionOf& localPositionOf);

struct CounterIs {
  CounterReader counter = nullptr;
  int32_t value = 0;
};

// prefix + the number of the name the tool acts on + suffix ("Balti  3 debug").
struct NumberedLog {
  std::string prefix{}, suffix{};
};
using ZoneLog = std::variant<std::string, NumberedLog>;

struct DropZone {
  Rect rect{};                       // tested on the object's world position
  std::optional<CounterIs> when{};   // live only while the counter holds the value
  Vec2 snap{};                       // local position on success (z 0)
  std::optional<Vec3> scale{};       // local scale on success
  ZoneLog log{};
  std::string step{};                // of the station script
};

struct WorkToolTraits {
  std::string script{};                         // the object carrying the station script
  NameTest acts_on{};
  int32_t held_order = 100;                     // sorting order while held
  std::string tool_arrow{};
  DropArrow drop_arrow{};
  HintArrow press_arrow = HintArrow::Down;      // downArrow, or UpArrow on "Arrowup"
  HintArrows arrows_cleared = {HintArrow::Down, HintArrow::Left};
  bool resume_on_release = true;                // the hammers leave their paused tweens paused
  std::vector<DropZone> zones{};                // in test order
  std::vector<NameUse> extra_uses{};            // names the class's own hooks use

  // Every scene-object name the class relies on, for the content check.
  std::vector<NameUse> Uses() const;
};

class WorkTool : public DragTool {
 public:
  float value1 = 0;   // set to 0.1 when the tool starts; nothing reads it

 protected:
  // The traits must outlive the tool: a constant next to the class.
  explicit WorkTool(const WorkToolTraits& traits);

  // Hooks for a class's extra effects, each at its place in the frame.
  // On press, after the tool hint arrow is hidden and before the drop hint arrow is placed.
  virtual void OnPressed() {}
  // On release, after the tool went home and before the drop hint arrow is hidden.
  virtual void OnReleased() {}
  // Every drag frame while the object has the class's name: by default the
  // zones, of which the first that holds fires.
  virtual void DropTest();

  // The first of the zones that holds for the object where it is now; none: no zone.
  const DropZone* HeldZone() const;
  // The end of a success: the tool removes itself, calls the step and hides
  // the drop hint arrow and the tool hint arrow.
  void Finish(std::string_view step);
  void RestoreSortingOrder() { SetSortingOrder(sortOrder); }
  const WorkToolTraits& traits() const { return traits_; }

 private:
  void Start() override;
  void Pressed() override;
  void Dragged() override;
  void Released() override;
  void PlaceDropArrow();
  bool Holds(const DropZone& zone) const;
  void Succeed(const DropZone& zone);

  const WorkToolTraits& traits_;
  std::optional<int> actsOn_;   // the number of the matched name (0 for a fixed name); none: not acting
};

}  // namespace hangar
