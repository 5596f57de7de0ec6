#pragma once
// A scene object: a named node with a transform, a parent, an active flag,
// optional parts (sprite, collider, sound, ...) and attached components.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/parts.h"

namespace hangar {

class World;
using ObjectId = uint64_t;

class Object {
 public:
  Object(World& world, ObjectId id, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  ObjectId id() const { return id_; }
  World& world() const { return *world_; }

  // Hierarchy. SetParent(nullptr) makes the object top-level.
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  void SetParent(Object* parent, bool keepWorldPosition = true);
  bool IsDescendantOf(const Object& other) const;

  // Transform. Euler angles in degrees, stored exactly as set.
  Vec3 localPosition() const { return localPosition_; }
  Vec3 localEuler() const { return localEuler_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalEuler(Vec3 e) { localEuler_ = e; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Mat4 LocalMatrix() const;
  Mat4 WorldMatrix() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);

  // Activity: an object is active in the hierarchy when it and all its parents are.
  bool activeSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Survival across scene loads applies to the object's top-level ancestor.
  void SurviveLoads();
  bool survivesLoads() const;
  // Deletion takes effect at the end of the frame, with all children.
  void Destroy();
  bool destroyPending() const { return destroyPending_; }

  // Parts.
  Sprite* sprite() { return sprite_ ? &*sprite_ : nullptr; }
  const Sprite* sprite() const { return sprite_ ? &*sprite_ : nullptr; }
  Sprite& AddSprite();
  SpriteAnimation* animation() { return animation_ ? &*animation_ : nullptr; }
  SpriteAnimation& AddAnimation();
  BoxCollider* collider() { return collider_ ? &*collider_ : nullptr; }
  const BoxCollider* collider() const { return collider_ ? &*collider_ : nullptr; }
  BoxCollider& AddCollider();
  void RemoveCollider();
  AudioSource* audio() { return audio_ ? audio_.get() : nullptr; }
  const AudioSource* audio() const { return audio_ ? audio_.get() : nullptr; }
  AudioSource& AddAudio();
  ParticleEffect* particles() { return particles_ ? particles_.get() : nullptr; }
  ParticleEffect& AddParticles();
  Camera* camera() { return camera_ ? &*camera_ : nullptr; }
  Camera& AddCamera();
  Path* path() { return path_ ? &*path_ : nullptr; }
  const Path* path() const { return path_ ? &*path_ : nullptr; }
  Path& AddPath();
  PartSet parts() const;   // the parts above that the object carries

  // Components, in attach order.
  template <class T> T& Add() { return static_cast<T&>(AddComponent(std::make_unique<T>())); }
  Component& AddComponent(std::unique_ptr<Component> component);
  template <class T> T* Get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removalPending()) return t;
    return nullptr;
  }
  // Requests removal of the first component of class T; true when there was one.
  template <class T> bool Remove() {
    if (T* t = Get<T>()) { RemoveComponent(*t); return true; }
    return false;
  }
  void RemoveComponent(Component& component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  World* world_;
  ObjectId id_;
  std::string name_;
  std::vector<Object*> children_;
  Object* parent_ = nullptr;   // next to the transform: a world move reads both
  Vec3 localPosition_, localEuler_, localScale_{1, 1, 1};
  bool active_ = true;
  bool survives_ = false;
  bool destroyPending_ = false;
  std::optional<Sprite> sprite_;
  std::optional<SpriteAnimation> animation_;
  std::optional<BoxCollider> collider_;
  std::unique_ptr<AudioSource> audio_;
  std::unique_ptr<ParticleEffect> particles_;
  std::optional<Camera> camera_;
  std::optional<Path> path_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hangar
