/*
 * Keeps the tree of scene objects and the parts and components they carry, and tells the world
 * about those it has to track. World transforms are worked out from the local values by walking up
 * the parents at each call, so no cached matrix needs refreshing after a change. Destroy and
 * RemoveComponent only set a flag and queue the object's id with the world; nothing is freed in
 * them, and pointers stay usable until the world acts on the queue.
 */
#include "platform/object.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace hangar {

Object::Object(World& world, ObjectId id, std::string name) : world_(&world), id_(id), name_(std::move(name)) {}

// Refuses a parent that is the object itself or lies below it, since a cycle would make the walks
// up the parents endless. The world matrix is read before relinking, while it still reflects the
// old parent.
void Object::SetParent(Object* parent, bool keepWorldPosition) {
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
  const Mat4 world = WorldMatrix();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (!keepWorldPosition) return;
  const Mat4 local = parent_ ? parent_->WorldMatrix().Inverse() * world : world;
  Vec3 euler;
  local.Decompose(localPosition_, euler, localScale_);
  // Keep each angle's turn count: a spinning object stays where its spin counts from.
  auto nearest = [](float angle, float previous) {
    // With a previous angle of 725 and a decomposed angle of 10, 715 / 360 rounds to 2 turns,
    // which gives 730.
    return angle + 360.0f * std::round((previous - angle) / 360.0f);
  };
  localEuler_ = {nearest(euler.x, localEuler_.x), nearest(euler.y, localEuler_.y), nearest(euler.z, localEuler_.z)};
}

bool Object::IsDescendantOf(const Object& other) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Mat4 Object::LocalMatrix() const { return Mat4::Trs(localPosition_, localEuler_, localScale_); }

Mat4 Object::WorldMatrix() const {
  return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Object::WorldPosition() const {
  return parent_ ? parent_->WorldMatrix().TransformPoint(localPosition_) : localPosition_;
}

// A parent matrix that cannot be inverted, such as one with a zero scale, yields the identity, and
// p is then stored unchanged as the local position.
void Object::SetWorldPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->WorldMatrix().Inverse().TransformPoint(p) : p;
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::SetActive(bool active) { active_ = active; }

// The flag stays on the object that is the root now; after a later move under another parent, the
// new root's flag decides.
void Object::SurviveLoads() {
  Object* root = this;
  while (root->parent_) root = root->parent_;
  root->survives_ = true;
}

bool Object::survivesLoads() const {
  const Object* root = this;
  while (root->parent_) root = root->parent_;
  return root->survives_;
}

// Children are queued before their parent, and the flag keeps an object from being queued twice
// when both it and an ancestor are destroyed.
void Object::Destroy() {
  if (destroyPending_) return;
  destroyPending_ = true;
  for (Object* child : children_) child->Destroy();
  world_->doomed_.push_back(id_);
}

Sprite& Object::AddSprite() { return sprite_ ? *sprite_ : sprite_.emplace(); }
SpriteAnimation& Object::AddAnimation() {
  // Listed only while there is no animation yet, so a repeated call does not enter the id twice.
  if (!animation_) world_->animated_.push_back(id_);
  return animation_ ? *animation_ : animation_.emplace();
}
BoxCollider& Object::AddCollider() {
  if (collider_) return *collider_;
  world_->colliders_.Insert(id_, this);
  return collider_.emplace();
}

void Object::RemoveCollider() {
  if (!collider_) return;
  world_->colliders_.Remove(id_);
  collider_.reset();
}
Camera& Object::AddCamera() {
  if (camera_) return *camera_;
  std::vector<Object*>& cameras = world_->cameras_;
  // Keeps the cameras sorted by id whatever order they are added in: with 3 and 9 listed, 5 goes
  // between them.
  cameras.insert(std::upper_bound(cameras.begin(), cameras.end(), id_,
                                  [](ObjectId id, const Object* o) { return id < o->id_; }),
                 this);
  return camera_.emplace();
}
Path& Object::AddPath() { return path_ ? *path_ : path_.emplace(); }

PartSet Object::parts() const {
  PartSet held;
  if (sprite_) held = held | Part::Sprite;
  if (collider_) held = held | Part::Collider;
  if (audio_) held = held | Part::Audio;
  if (particles_) held = held | Part::Particles;
  if (path_) held = held | Part::Path;
  if (camera_) held = held | Part::Camera;
  if (animation_) held = held | Part::Animation;
  return held;
}

AudioSource& Object::AddAudio() {
  if (!audio_) {
    audio_ = std::make_unique<AudioSource>();
    audio_->owner_ = this;
  }
  return *audio_;
}

ParticleEffect& Object::AddParticles() {
  if (!particles_) {
    particles_ = std::make_unique<ParticleEffect>();
    particles_->owner_ = this;
  }
  return *particles_;
}

// The reference stays good after the move because only the owning pointer moves, not the
// component. object_ is set first, so the component knows its object by the time it is registered.
Component& Object::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  world_->RegisterComponent(c);
  return c;
}

// The flag hides the component from Get at once, though it still sits in components_.
void Object::RemoveComponent(Component& component) {
  if (component.removalPending_) return;
  component.removalPending_ = true;
  world_->removalsOn_.push_back(id_);
}

}  // namespace hangar
