#pragma once
// What the built-in player sees of a scene: the hint arrows that show, the
// buttons that would react to a tap, and the things a finger could drag. It
// reads only what is on the screen (objects, their sprites' alpha, their
// colliders and where they stand), never the game's own state.
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ray_targets.h"
#include "platform/world.h"

namespace hangar::app::autoplay {

// Something the finger can touch: the object and a world point on it where
// nothing else lies in front.
struct Touchable {
  ObjectId id = 0;
  Vec2 at;
};

// Active, inside the camera's view, with a sprite at least this opaque.
bool Shows(const World& world, const Object& object, float minAlpha);

// The arrows that point at a waiting tool or button ("Arrow1", "Arrow2",
// "Arrow3", "Arrow6"), when they show.
std::vector<const Object*> ToolArrows(const World& world);

// A drop hint arrow that shows, and the world point it marks: half a unit
// below a down arrow ("Arrow"), 0.65 above an up arrow ("Arrowup").
struct DropHint {
  ObjectId id = 0;
  Vec2 place;
};
std::optional<DropHint> DropArrow(const World& world);

// A point of the object's collider, inside the view, where the topmost
// collider under the finger is the object's own; none when it is covered.
std::optional<Vec2> FingerPoint(const World& world, const Object& object);

// Where the object does its work, in the world: its art's working end (the
// hammer's face, the chalk's tip), or its position where the art declares
// none (a part, placed by its middle).
Vec2 WorkingEnd(const Object& object);

// What a finger can work, found in one look over the scene, each in scene order:
// tap buttons that react (enabled, on an active object with an enabled collider
// and a sprite that shows, and not covered), and objects that can be dragged
// (their collider is live and they show).
struct Touchables {
  std::vector<Touchable> buttons, draggables;
};
Touchables TouchablesOf(const World& world);
std::vector<Touchable> Buttons(const World& world);
std::vector<Touchable> Draggables(const World& world);

// The object World::Find gives for a fixed name, remembered from look to
// look: one found stays the earliest of its name while it lives (objects
// created later come after it), and a name not found stays missing until
// the world creates an object.
class NamedObject {
 public:
  explicit constexpr NamedObject(std::string_view name) : name_(name) {}
  const Object* Find(const World& world);

 private:
  std::string_view name_;
  const World* world_ = nullptr;
  ObjectId id_ = 0;        // 0: none was found
  uint64_t created_ = 0;   // the world's objectsCreated() then
};

// The same looks for one player, which sees the same world frame after frame:
// it keeps from one look to the next what makes the next quicker (where the
// arrows were found, its lists' storage, which classes are buttons or things
// to drag). Each look first takes the camera view of the frame.
class Eyes {
 public:
  Eyes();
  void Look(const World& world);
  void ToolArrows(const World& world, std::vector<const Object*>& shown);
  std::optional<DropHint> DropArrow(const World& world);
  void TouchablesOf(const World& world, Touchables& found);
  const CameraView& view() const { return view_; }

 private:
  // What a component's class is to the player; its class alone decides it.
  enum Kind : uint8_t { kButton = 1, kDraggable = 2 };
  uint8_t KindOf(const Component& component);

  CameraView view_;
  RayTargets targets_;
  std::vector<NamedObject> toolArrows_;
  struct DropArrowKind {
    NamedObject arrow;
    float reach;   // from the arrow to the place it marks, upwards
  };
  std::vector<DropArrowKind> dropArrows_;
  std::unordered_map<const ClassInfo*, uint8_t> kinds_;
};

}  // namespace hangar::app::autoplay
