#pragma once
// Placement tools: a part (body panel, tyre, door, chair, engine) dragged onto
// its target marker, the object named like the part followed by "a". The part
// lands when it is strictly within 0.4 of the marker on both axes: it is
// hidden, the marker shown in its place, the station's own actions run and
// the part is deleted. A station declares a class as data:
//
//   const PlacementToolTraits kTyre{
//       .script = "scene5", .parts = {"tyre", 1, 2}, .tool_arrow = "Arrow1", .step = "TyreIn",
//       .greetings = {{"tyre1", "bestsound", "Hit1"}, {"tyre2", "coolsound", "Hit4"}}};
//
//   class s5_Drag1 final : public PlacementTool<s5_Drag1> {
//     HANGAR_CLASS(s5_Drag1)
//    public:
//     s5_Drag1() : PlacementTool(kTyre) {}
//   };
//   HANGAR_DRAG_TOOL_INFO(s5_Drag1, kTyre);
//
// A class whose actions go beyond a step and a greeting overrides OnPlaced.
#include <string>
#include <string_view>
#include <vector>

#include "kit/drag_tool.h"

namespace hangar {

// What a placed part is greeted with, chosen by its name.
struct Greeting {
  std::string part{}, sound{}, particles{};
};

struct PlacementToolTraits {
  std::string script{};                // the object carrying the station script
  NameRange parts{};                   // the objects the station attaches the class to, for the content check
  std::string tool_arrow{};            // empty: the class has none
  std::string step{};                  // called on every placement; empty: OnPlaced decides
  std::vector<Greeting> greetings{};   // compared in order; the first with the part's name plays
  bool delete_collider = false;        // also delete the placed part's box collider

  std::vector<NameUse> Uses() const;
};

// Every placement class's hint-arrow operations take off the down- and
// left-arrow behaviours (and each its own).
class PlacementToolBase : public DragTool {
 public:
  // The placement test and action, with the dragged object's name and its
  // target marker's name.
  void place_sprites(std::string_view first_object, std::string_view second_object);

 protected:
  // The traits must outlive the tool: a constant next to the class.
  PlacementToolBase(const PlacementToolTraits& traits, int32_t& count);

  // The station's own actions when the part lands: by default the class's
  // step, then its greeting.
  virtual void OnPlaced();
  void Greet();
  const PlacementToolTraits& traits() const { return traits_; }

 private:
  void Start() override;
  void Pressed() override;
  void Dragged() override;
  void Released() override;
  std::string MarkerName() const { return object().name() + "a"; }
  void RemoveThisClassFrom(Object& object);

  const PlacementToolTraits& traits_;
  int32_t& count_;
};

template <class Self>
class PlacementTool : public PlacementToolBase {
 public:
  // Reset when a tool of the class starts, raised by every placement; nothing reads it.
  static inline int32_t count = 0;

 protected:
  explicit PlacementTool(const PlacementToolTraits& traits) : PlacementToolBase(traits, count) {}
};

}  // namespace hangar
