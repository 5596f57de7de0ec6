/*
 * Runs the scene: Frame sets the clocks, then takes starts, pointer events, updates, scheduled
 * actions, tweens and deletions in a fixed order. The start, update and wake lists hold component
 * ids and look them up when their turn comes, so an entry whose component is gone is passed over.
 * Deletions are queued until FlushDeletions, which lets handlers ask for them while the lists are
 * being walked. The event clocks move to an action's due time while it runs, so whatever it
 * schedules counts from there. A scene load unloads, runs the loader, wakes the new components and
 * flushes once more.
 */
#include "platform/world.h"

#include <algorithm>
#include <cmath>

#include "platform/ad_sdk.h"
#include "platform/prefs.h"

namespace hangar {

World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // A component that has not started, or whose object is inactive, only records the flag; no
  // callback is sent for it here.
  if (started_ && object_->ActiveInHierarchy()) enabled ? OnEnable() : OnDisable();
}

// Turns false as soon as a removal or deletion is requested, unlike CalledThisFrame below.
// RunStarts tests this one, so a component already on its way out gets no Start there.
bool Component::IsActiveAndEnabled() const {
  return enabled_ && !removalPending_ && object_->ActiveInHierarchy() && !object_->destroyPending();
}

namespace {
// Removal and deletion take effect at the end of the frame: until then a
// component pending either still gets its pointer and per-frame calls.
bool CalledThisFrame(const Component& c) { return c.started() && c.enabled() && c.object().ActiveInHierarchy(); }
}  // namespace

World::World(uint32_t seed) : random_(seed), tweens_(std::make_unique<TweenSystem>(*this)) {}

World::~World() {
  // Members are destroyed only after this body, so each OnDestroy still finds the world's objects
  // and tables in place.
  tweens_->Clear();
  objects_.ForEach([](Object& o) {
    for (auto& c : o.components_) c->OnDestroy();
  });
}

// ---------------------------------------------------------------- objects

Object& World::CreateObject(std::string name, Object* parent) {
  const ObjectId id = nextObjectId_++;
  auto object = std::make_unique<Object>(*this, id, std::move(name));
  Object& o = *object;
  // The list owns the object; the name, camera and collider tables hold bare pointers that
  // DestroyObjectNow must take out before the object is freed.
  objects_.Append(id, std::move(object));
  byName_[o.name()].emplace(id, &o);
  if (parent) o.SetParent(parent, false);
  return o;
}

Object* World::Find(std::string_view name) const {
  // An object pending deletion is still found for the rest of its last frame.
  auto it = byName_.find(name);
  // The inner map is ordered by id, so its first entry is the earliest created. It must not be
  // empty here; DestroyObjectNow keeps that by erasing a name along with its last object.
  return it == byName_.end() ? nullptr : it->second.begin()->second;
}

Object* World::Get(ObjectId id) const { return objects_.Find(id); }

Component* World::GetComponent(ComponentId id) const {
  auto it = components_.find(id);
  return it == components_.end() ? nullptr : it->second;
}

std::vector<Object*> World::Objects() const {
  std::vector<Object*> live;
  live.reserve(objectCount());
  ForEachObject([&live](Object& o) { live.push_back(&o); });
  return live;
}

Object* World::MainCamera() const {
  for (Object* o : cameras_)
    if (o->ActiveInHierarchy()) return o;
  return nullptr;
}

// Two independent causes: clearing the game's own flag does not resume the clock while the ad SDK
// still pauses it.
bool World::gamePaused() const { return gamePaused_ || (ads_ && ads_->GamePaused()); }

// ---------------------------------------------------------------- components

void World::RegisterComponent(Component& component) {
  component.id_ = nextComponentId_++;
  components_.emplace(component.id_, &component);
  updateOrder_.push_back(component.id_);
  pendingStart_.push_back(component.id_);
  if (loading_) {
    pendingAwake_.push_back(component.id_);
  } else {
    // Set before the call, and after the component is in every list, so Awake can already find its
    // own component by id.
    component.awoken_ = true;
    component.Awake();
  }
}

void World::AwakePending() {
  std::vector<ComponentId> pending;
  // The loop runs on a swapped-out list that registrations cannot disturb. LoadSceneNow has
  // cleared loading_ by then, so components attached by these Awakes wake at once.
  pending.swap(pendingAwake_);
  for (ComponentId id : pending)
    if (Component* c = GetComponent(id); c && !c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
}

// ---------------------------------------------------------------- the frame

void World::Frame(double dt) {
  ++frameCount_;
  realTime_ += dt;
  realEventTime_ = realTime_;
  // Read once for the whole frame: a pause requested by a handler stops the game clock from the
  // next frame on. While paused, a dt of 0.02 still adds to real time, but deltaTime_ is 0 and
  // game time stands still.
  const bool paused = gamePaused();
  deltaTime_ = paused ? 0.0f : static_cast<float>(dt);
  if (!paused) gameTime_ += dt;
  eventTime_ = gameTime_;

  RunStarts();
  DispatchPointers();
  RunUpdates();
  RunScheduler();
  eventTime_ = gameTime_;
  tweens_->Advance();
  // Steps fired by Advance move the event time to their tween's end; deletion callbacks and the
  // scene load must see the frame's time again.
  eventTime_ = gameTime_;
  FlushDeletions();
  if (pendingLoad_) {
    const int index = *pendingLoad_;
    // Cleared before the load, so a LoadScene called from an Awake of the new scene survives and
    // takes effect at the end of the next frame.
    pendingLoad_.reset();
    LoadSceneNow(index);
  }
  // A release is visible for the whole of one frame and must not carry over into the next.
  device_.backKeyReleased = false;
}

void World::RunStarts() {
  // Starts may attach components, which wait for the next frame; the lists
  // trade places, so that neither is allocated again every frame.
  std::vector<ComponentId>& pending = starting_;
  pending.clear();
  pending.swap(pendingStart_);
  // Ids grow with attach order; components that waited for their object rejoin in that order.
  std::sort(pending.begin(), pending.end());
  for (ComponentId id : pending) {
    Component* c = GetComponent(id);
    if (!c || c->started_) continue;
    if (!c->IsActiveAndEnabled()) {
      if (!c->removalPending_) pendingStart_.push_back(id);  // starts once its object is active
      continue;
    }
    // Set before Start, so SetEnabled called inside it already sends OnEnable or OnDisable, and
    // pointer events and Update can reach the component later in this same frame.
    c->started_ = true;
    CheckNeeds(*c);
    c->Start();
  }
}

// Only reports: RunStarts calls Start whatever is found. The scene part counts inactive objects
// too, since ForEachObject does not filter.
void World::CheckNeeds(const Component& component) {
  const ClassInfo& info = component.info();
  const std::string who(info.name);
  if (auto fault = PartsFault(who, component.object().name(), info.AllNeeds(), component.object().parts()))
    ContentFault(*fault);
  const PartSet sceneNeeds = info.AllSceneNeeds();
  if (sceneNeeds.empty()) return;
  bool held = false;
  ForEachObject([&](const Object& object) { held = held || object.parts().Holds(sceneNeeds); });
  if (held) return;
  ContentFault(who + ": the scene has no object with a " + PartNames(sceneNeeds));
}

void World::DispatchPointers() {
  const std::vector<int> began = input_.ApplyQueued();
  for (int id : began) {
    Pointer* p = input_.Find(id);
    if (!p) continue;
    // Ids start at 1, so 0 means no object: a press that hits nothing gets no drag or release
    // later.
    p->pressedObject = 0;
    if (auto hit = Raycast(p->pressScreen)) {
      // The nearest hit keeps the pointer from here on; drags and the release go to it even after
      // the pointer has moved off it.
      p->pressedObject = hit->object->id();
      const PointerEvent event{p->id, p->pressScreen, p->pressWorld};
      // Indexed, with the size read again each time, because a handler may attach components and
      // make the vector reallocate.
      for (size_t i = 0; i < hit->object->components_.size(); ++i) {
        Component& c = *hit->object->components_[i];
        if (CalledThisFrame(c)) c.OnPointerDown(event);
      }
    }
  }
  // The handlers may press and release: they act on the pointers as they were.
  pointersThen_ = input_.pointers();
  for (const Pointer& snapshot : pointersThen_) {
    if (!snapshot.pressedObject) continue;
    // The press may date from an earlier frame and its object may have been deleted since, hence
    // the lookup by id.
    Object* o = Get(snapshot.pressedObject);
    if (!o) continue;
    const PointerEvent event{snapshot.id, snapshot.screen, snapshot.world};
    // A pointer flagged as both began and ended within one frame still gets its drag, so handlers
    // see down, drag, up.
    if (snapshot.held || snapshot.began) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (CalledThisFrame(c)) c.OnPointerDrag(event);
      }
    }
    if (snapshot.ended) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (CalledThisFrame(c)) c.OnPointerUp(event);
      }
    }
  }
}

void World::RunUpdates() {
  // Components attached by an Update join at the end and run from the next frame.
  const size_t count = updateOrder_.size();
  // Write position of an in-place compaction: ids to keep slide down over the dropped ones,
  // preserving attach order.
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    const ComponentId id = updateOrder_[i];
    Component* c = GetComponent(id);
    if (!c) continue;
    if (CalledThisFrame(*c)) {
      c->Update();
      // Looked at only after a real call, so a component that is disabled, inactive or not yet
      // started keeps its place in the list.
      if (!c->updates_) continue;
    }
    updateOrder_[kept++] = id;
  }
  // Erases only the gap between the kept ids and the ones added meanwhile. With 4, 5, 6 where 5 is
  // gone and an Update attaches 7, the list reads 4, 6, 6, 7; kept is 2 and count 3, so 4, 6, 7
  // remains.
  updateOrder_.erase(updateOrder_.begin() + static_cast<std::ptrdiff_t>(kept),
                     updateOrder_.begin() + static_cast<std::ptrdiff_t>(count));
  AdvanceAnimations();
}

void World::AdvanceAnimations() {
  for (ObjectId id : animated_) {
    Object* o = Get(id);
    if (!o || !o->sprite_ || !o->animation_->playing) continue;
    SpriteAnimation& a = *o->animation_;
    // Also keeps the modulo below from dividing by zero.
    if (a.frames.empty()) continue;
    a.elapsed += deltaTime_;
    // The frame follows from total elapsed time and wraps round: 0.5 s at 12 frames per second is
    // step 6, which with 4 frames shows index 2.
    const auto step = static_cast<size_t>(a.elapsed * a.framesPerSecond);
    o->sprite_->SetFrame(a.frames[step % a.frames.size()]);
  }
}

void World::RunScheduler() {
  if (ads_) ads_->Pump(realTime_);
  auto run = [this](double due, ComponentId owner, const std::function<void()>& action, bool real) {
    if (!GetComponent(owner)) return;   // gone with its component or object
    // The action sees its due time as the present, not the frame's time. A step due at 2.00 but
    // run in a frame at 2.01 that calls After with 1 second is due at 3.00, so chains do not
    // drift.
    if (real) {
      realEventTime_ = due;
    } else {
      eventTime_ = due;
    }
    action();
    eventTime_ = gameTime_;
    realEventTime_ = realTime_;
  };
  scheduler_.RunDue(Clock::Real, realTime_, [&](double due, ComponentId owner, const std::function<void()>& a) {
    run(due, owner, a, true);
  });
  scheduler_.RunDue(Clock::Game, gameTime_, [&](double due, ComponentId owner, const std::function<void()>& a) {
    run(due, owner, a, false);
  });
}

void World::FlushDeletions() {
  // Deletions requested while deleting (OnDestroy of one object deleting another) run in the same pass.
  while (!doomed_.empty() || !removalsOn_.empty()) {
    // Objects parented under a doomed object after its deletion was requested go with it.
    std::vector<ObjectId> requested;
    requested.swap(doomed_);
    std::vector<ObjectId> doomed;
    for (ObjectId id : requested) {
      Object* root = Get(id);
      if (!root || (root->parent_ && root->parent_->destroyPending_)) continue;   // its ancestor takes it
      std::vector<Object*> stack{root};
      while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // The whole subtree is marked, so the removal pass below leaves these objects' components
        // to DestroyObjectNow.
        o->destroyPending_ = true;
        doomed.push_back(o->id());
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
      }
    }
    std::sort(doomed.begin(), doomed.end());   // ids grow with creation order
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());

    std::vector<ObjectId> owners;
    owners.swap(removalsOn_);
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (ObjectId id : owners) {
      Object* o = Get(id);
      if (!o || o->destroyPending_) continue;   // its components go with it
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (!c.removalPending_ || !GetComponent(c.id_)) continue;
        // Taking the id out first marks the component as handled, and only those so marked are
        // freed below. If an OnDestroy requests removal of a component this loop has already
        // passed, that one keeps its id and waits for the next round, so it still gets its own
        // OnDestroy.
        components_.erase(c.id_);
        c.OnDestroy();
      }
      std::erase_if(o->components_, [this](const std::unique_ptr<Component>& c) {
        return c->removalPending_ && !GetComponent(c->id_);
      });
    }
    for (ObjectId id : doomed)
      if (Object* o = Get(id)) DestroyObjectNow(*o);
  }
  CompactAnimated();
}

void World::CompactAnimated() {
  // Sweeps only past half: 5 stale ids of 9 trigger it, 5 of 10 do not. Until then
  // AdvanceAnimations skips them, as their lookup gives null.
  if (staleAnimated_ * 2 > animated_.size()) {
    std::erase_if(animated_, [this](ObjectId id) { return !Get(id); });
    staleAnimated_ = 0;
  }
}

void World::DestroyObjectNow(Object& object) {
  for (auto& c : object.components_) {
    // The erase returns 0 for a component already taken out of the table, so its OnDestroy is not
    // called twice. The object itself can still be found by id and name during these calls.
    if (components_.erase(c->id_)) c->OnDestroy();
  }
  tweens_->ForgetObject(object.id());
  if (object.parent_) std::erase(object.parent_->children_, &object);
  // Objects go in id order, so a parent may be freed before its children; they must not keep a
  // pointer to it.
  for (Object* child : object.children_) child->parent_ = nullptr;
  if (auto named = byName_.find(object.name()); named != byName_.end()) {
    named->second.erase(object.id());
    if (named->second.empty()) byName_.erase(named);
  }
  if (object.camera_) std::erase(cameras_, &object);
  if (object.collider_) colliders_.Remove(object.id());
  if (object.animation_) ++staleAnimated_;
  objects_.Remove(object.id());   // the object goes last
}

// ---------------------------------------------------------------- messages

bool World::Send(Object& target, std::string_view step, std::optional<int32_t> argument) {
  bool offered = false, delivered = false;
  for (size_t i = 0; i < target.components_.size(); ++i) {
    Component& c = *target.components_[i];
    if (!c.info().FindStep(step)) continue;
    offered = true;
    // The call stands on the left of the "or" so that an earlier success cannot short-circuit it;
    // every component offering the step is called.
    delivered = CallEntry(c, step, argument) || delivered;
  }
  // Concerns only a name nobody offers. A wrong arity has its own fault from CallEntry and merely
  // leaves delivered false.
  if (!offered) {
    std::string classes;
    for (const auto& c : target.components_) classes += (classes.empty() ? "" : ", ") + std::string(c->info().name);
    ContentFault("object \"" + target.name() + "\" (components: " + (classes.empty() ? "none" : classes) +
                 ") offers no step \"" + std::string(step) + "\"");
  }
  return delivered;
}

bool World::Call(Component& target, std::string_view step, std::optional<int32_t> argument) {
  if (!target.info().FindStep(step)) {
    ContentFault("object \"" + target.object().name() + "\", component " + std::string(target.info().name) +
                 ": no step \"" + std::string(step) + "\"");
    return false;
  }
  return CallEntry(target, step, argument);
}

bool World::CallEntry(Component& target, std::string_view step, std::optional<int32_t> argument) {
  // Not checked for null: both callers, Send and Call, have already found the step on this
  // component.
  const StepEntry* entry = target.info().FindStep(step);
  const int given = argument ? 1 : 0;
  if (entry->arity != given) {
    ContentFault("object \"" + target.object().name() + "\", component " + std::string(target.info().name) +
                 ": step \"" + std::string(step) + "\" takes " + std::to_string(entry->arity) +
                 " argument(s), called with " + std::to_string(given));
    return false;
  }
  // A step without parameters is handed 0 through the same call signature.
  entry->call(target, argument.value_or(0));
  return true;
}

// ---------------------------------------------------------------- scheduler

void World::After(double seconds, Component& target, std::string step, std::optional<int32_t> argument) {
  const ComponentId id = target.id();
  // Captures the id, not the reference, because the component may be deleted before the step is
  // due; the step then lapses silently.
  scheduler_.Add(Clock::Game, eventTime_ + seconds, id, [this, id, step = std::move(step), argument] {
    if (Component* c = GetComponent(id)) Call(*c, step, argument);
  });
}

void World::Wait(double seconds, Component& owner, std::function<void()> then, Clock clock) {
  // Counts from the chosen clock's event time, so a wait started inside a scheduled action on that
  // clock adds to its due time. On the real clock it runs on through a pause.
  const double due = (clock == Clock::Game ? eventTime_ : realEventTime_) + seconds;
  scheduler_.Add(clock, due, owner.id(), std::move(then));
}

// ---------------------------------------------------------------- device

void World::SetOrientation(Orientation orientation) {
  // An unchanged value leaves no trace event; SetFullScreen follows the same rule.
  if (device_.orientation == orientation) return;
  device_.orientation = orientation;
  Emit(EventKind::Device, std::string("orientation ") + OrientationName(orientation));
}

void World::SetFullScreen(bool fullScreen) {
  if (device_.fullScreen == fullScreen) return;
  device_.fullScreen = fullScreen;
  Emit(EventKind::Device, std::string("fullscreen ") + (fullScreen ? "1" : "0"));
}

void World::Quit() {
  // Only raises a flag; the current frame runs to its end.
  device_.quitRequested = true;
  Emit(EventKind::Quit, "");
}

void World::OpenAddress(const std::string& address) {
  Emit(EventKind::Url, address);
  if (device_.openAddress) device_.openAddress(address);
}

void World::Log(std::string_view line) { Emit(EventKind::Log, std::string(line)); }

void World::Emit(EventKind kind, const std::string& text) {
  // Stamped with the event time, so output from a delayed step carries its due time rather than
  // the frame's.
  if (sink_) sink_(eventTime_, kind, text);
}

void World::EmitSound(const Object& source, SoundEvent::Action action) {
  Emit(EventKind::Sound, source.name() + (action == SoundEvent::Action::Play ? " play" : " stop"));
  if (soundSink_) soundSink_({source.id(), action});
}

void World::ContentFault(const std::string& line) {
  // Kept in the list as well as emitted, so faults remain readable without a sink.
  faults_.push_back(line);
  Emit(EventKind::Fault, line);
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(int buildIndex) { pendingLoad_ = buildIndex; }

void World::UnloadScene() {
  ForEachObject([](Object& o) {
    // Destroy only queues the object, so the list being visited does not change; the flush after
    // the loop does the deleting.
    if (!o.survivesLoads()) o.Destroy();
  });
  FlushDeletions();
}

bool World::LoadSceneNow(int buildIndex) {
  UnloadScene();
  // Each scene starts from the store as it is now, with what `hangar prefs` wrote meanwhile.
  if (prefs_) prefs_->Reload();
  // Set before the loader runs, so the loader and the Awakes see the new index; it stays set even
  // if loading fails.
  sceneIndex_ = buildIndex;
  Emit(EventKind::Load, std::to_string(buildIndex));
  bool ok = false;
  if (loader_) {
    loading_ = true;
    ok = loader_(*this, buildIndex);
    loading_ = false;
    // Runs even when the loader returned false, so components it did create are not left unwoken.
    AwakePending();
    // In Frame the regular flush is already over, so deletions requested by the loader or an Awake
    // are carried out here rather than a frame later.
    FlushDeletions();
  }
  return ok;
}

}  // namespace hangar
