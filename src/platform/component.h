#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle: Awake when created (for scene content: once all objects of the
// scene exist and their fields are set); Start once, at the next frame start,
// before any pointer event can reach it; Update every frame while enabled and
// its object is active (unless the class has no Update of its own); OnDestroy when it is removed or its object deleted.
// Removal and deletion take effect at the end of the frame: the rest of the
// frame still calls it, later frames do not.
#include <cstdint>
#include <optional>

#include "platform/class_info.h"
#include "platform/math.h"

namespace hangar {

class Object;
class World;

using ComponentId = uint64_t;

struct PointerEvent {
  int pointerId = 0;           // 0 is the mouse, touches count from 1
  Vec2 screen;                 // pixels, origin at the top left of the window
  std::optional<Vec2> world;   // the exact world point meant, where the sender gave one (Pointer::world)
};

class Component {
 public:
  virtual ~Component() = default;
  virtual const ClassInfo& info() const = 0;

  Object& object() const { return *object_; }
  World& world() const;
  ComponentId id() const { return id_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool started() const { return started_; }
  bool removalPending() const { return removalPending_; }
  // Live: attached, not pending removal, enabled, on an active object.
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void Start() {}
  // The default does nothing and says so: a component without an Update of
  // its own is not called again.
  virtual void Update() { updates_ = false; }
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  ComponentId id_ = 0;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool removalPending_ = false;
  bool updates_ = true;
};

}  // namespace hangar
