#pragma once
// The world: the live scene objects, the frame loop, clocks, messages by name,
// the scheduler, tweens, pointer input, device services and scene loading.
//
// One frame, in order: clocks advance; pending Starts; pointer events; Updates;
// due delayed calls and routines; tweens; deferred deletions and a requested
// scene load. Everything is single-threaded and deterministic for a seed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/device.h"
#include "platform/events.h"
#include "platform/id_list.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scheduler.h"
#include "platform/tween.h"

namespace hangar {

class PrefStore;
namespace ads { class Sdk; }

struct RayHit {
  Object* object = nullptr;
  float distance = 0;   // from the camera along its view
};

// The main camera's view at one moment: screen <-> world conversions through
// its letterboxed viewport. Worked out once, it serves any number of them.
struct CameraView {
  Vec3 position;          // the camera's world position
  float halfHeight = 0;   // half the height of the view in world units
  float aspect = 0;
  Screen::Rect viewport{};
  Vec3 ScreenToWorld(Vec2 screen, float depth = 0) const;
  Vec2 WorldToScreen(Vec3 world) const;
  bool Contains(Vec2 screen) const;   // inside the viewport, not in a letterbox band
};

class World {
 public:
  explicit World(uint32_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Objects
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Exact name, active or not; the earliest created live object wins.
  Object* Find(std::string_view name) const;
  Object* Get(ObjectId id) const;
  Component* GetComponent(ComponentId id) const;
  // Live objects in creation order.
  std::vector<Object*> Objects() const;
  // Calls visit(Object&) on each live object in creation order, without a
  // copy of the list: visit must not create objects.
  template <class Visit>
  void ForEachObject(Visit&& visit) const {
    objects_.ForEach(visit);
  }
  // The same for the live objects that carry a collider part, which most objects lack.
  template <class Visit>
  void ForEachWithCollider(Visit&& visit) const {
    colliders_.ForEach(visit);
  }
  size_t objectCount() const { return objects_.size(); }
  // How many objects the world has created so far: while it stays the same, no object has appeared.
  uint64_t objectsCreated() const { return nextObjectId_ - 1; }
  // The first active object with a camera part.
  Object* MainCamera() const;

  // ---- Time
  double now() const { return eventTime_; }        // game time of what is happening now
  double gameTime() const { return gameTime_; }    // game time of this frame
  double realTime() const { return realTime_; }
  double realNow() const { return realEventTime_; }
  float deltaTime() const { return deltaTime_; }
  uint64_t frameCount() const { return frameCount_; }
  void SetGamePaused(bool paused) { gamePaused_ = paused; }
  bool gamePaused() const;
  Random& random() { return random_; }

  // ---- The frame
  void Frame(double dt);   // real time advances by dt; game time too unless paused

  // ---- Messages by name
  // Calls the step on every component of `target` that offers it. A name that
  // no component offers, or the wrong arity, is a content fault: one log line, nothing else.
  bool Send(Object& target, std::string_view step, std::optional<int32_t> argument = std::nullopt);
  bool Call(Component& target, std::string_view step, std::optional<int32_t> argument = std::nullopt);

  // ---- Scheduler
  void After(double seconds, Component& target, std::string step, std::optional<int32_t> argument = std::nullopt);
  void Wait(double seconds, Component& owner, std::function<void()> then, Clock clock = Clock::Game);
  Scheduler& scheduler() { return scheduler_; }

  // ---- Tweens, input, screen
  TweenSystem& tweens() { return *tweens_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  // Camera conversions through the main camera (letterboxed viewport).
  CameraView View() const;
  Vec3 ScreenToWorld(Vec2 screen, float depth = 0) const;
  // The world point of a pointer event: its exact world point where the sender
  // gave one (x and y), else its screen point converted.
  Vec3 PointerWorldPoint(const PointerEvent& event, float depth = 0) const;
  Vec2 WorldToScreen(Vec3 world) const;
  bool ScreenInViewport(Vec2 screen) const;
  // Colliders under a screen point, nearest first (then higher sorting order, then latest created).
  std::vector<RayHit> RaycastAll(Vec2 screen, float maxDistance = 1e8f) const;
  std::optional<RayHit> Raycast(Vec2 screen, float maxDistance = 1e8f) const;

  // ---- Device and outward effects
  DeviceState& device() { return device_; }
  void SetOrientation(Orientation orientation);
  void SetFullScreen(bool fullScreen);
  bool BackKeyReleased() const { return device_.backKeyReleased; }
  void Quit();
  void OpenAddress(const std::string& address);
  void Log(std::string_view line);                          // the game's own log
  void Emit(EventKind kind, const std::string& text);       // any trace event
  void ContentFault(const std::string& line);               // scene-content fault at run time
  void SetEventSink(EventSink sink) { sink_ = std::move(sink); }
  // A sound's play or stop: the trace event "<name> play|stop", then the sound sink.
  void EmitSound(const Object& source, SoundEvent::Action action);
  void SetSoundSink(SoundSink sink) { soundSink_ = std::move(sink); }
  const std::vector<std::string>& faults() const { return faults_; }

  // ---- Run-wide state of the game
  // The one T of this world: created with T's start values on first use, kept
  // across every scene load, gone with the world. The engine knows nothing of T;
  // the game keeps its shared state here, so each world starts a run afresh.
  template <class T>
  T& RunState() {
    std::shared_ptr<void>& slot = runState_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // ---- Services owned by the front end
  // The preference store; each scene load re-reads its file, so a scene sees what other writers wrote.
  void SetPrefs(PrefStore* prefs) { prefs_ = prefs; }
  PrefStore* prefs() const { return prefs_; }
  void SetAds(ads::Sdk* sdk) { ads_ = sdk; }
  ads::Sdk* ads() const { return ads_; }
  ComponentRegistry& registry() { return registry_; }

  // ---- Scenes
  // The loader creates the objects of a build index; false when it cannot.
  using SceneLoader = std::function<bool(World&, int buildIndex)>;
  void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
  void LoadScene(int buildIndex);          // takes effect at the end of the frame
  bool LoadSceneNow(int buildIndex);       // before the first frame, or from tests
  int sceneIndex() const { return sceneIndex_; }
  std::optional<int> pendingLoad() const { return pendingLoad_; }

  // ---- Component lifecycle (used by Object)
  void RegisterComponent(Component& component);
  // Calls Awake on components created by a scene load, once every object exists.
  void AwakePending();

 private:
  friend class Object;
  friend class TweenSystem;   // fires on-complete steps at each tween's own end time
  void RunStarts();
  // One fault line for each part the component's class needs on its object or in the scene and lacks.
  void CheckNeeds(const Component& component);
  void DispatchPointers();
  void RunUpdates();
  void RunScheduler();
  void FlushDeletions();
  void DestroyObjectNow(Object& object);
  // Drops the ids of deleted objects from the list of animated ones once
  // they make up half of it, so a deletion costs O(1) amortised.
  void CompactAnimated();
  bool CallEntry(Component& target, std::string_view step, std::optional<int32_t> argument);
  void UnloadScene();
  void AdvanceAnimations();

  // Every object in creation order, which is the order of their ids.
  IdList<std::unique_ptr<Object>> objects_;
  std::vector<Object*> cameras_;            // objects with a camera part, in creation order
  IdList<Object*> colliders_;               // objects with a collider part
  // Names to their live objects by creation (ids grow with it): Find takes the
  // first, a deletion removes one in O(log n) however many share its name.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, std::map<ObjectId, Object*>, NameHash, std::equal_to<>> byName_;
  std::unordered_map<ComponentId, Component*> components_;
  std::vector<ComponentId> updateOrder_;    // attach order; drops the deleted and those without an Update as it runs
  std::vector<ObjectId> animated_;          // objects with a sprite animation
  std::vector<ComponentId> pendingStart_;
  std::vector<ComponentId> starting_;       // the list RunStarts works through
  std::vector<Pointer> pointersThen_;       // the pointers DispatchPointers works through
  std::vector<ComponentId> pendingAwake_;
  ObjectId nextObjectId_ = 1;
  ComponentId nextComponentId_ = 1;

  double gameTime_ = 0, realTime_ = 0, eventTime_ = 0, realEventTime_ = 0;
  float deltaTime_ = 0;
  uint64_t frameCount_ = 0;
  bool gamePaused_ = false;
  Random random_;

  Scheduler scheduler_;
  std::unique_ptr<TweenSystem> tweens_;
  Input input_;
  Screen screen_;
  DeviceState device_;
  EventSink sink_;
  SoundSink soundSink_;
  std::vector<std::string> faults_;
  PrefStore* prefs_ = nullptr;
  ads::Sdk* ads_ = nullptr;
  ComponentRegistry registry_;
  SceneLoader loader_;
  int sceneIndex_ = -1;
  std::optional<int> pendingLoad_;
  // What Destroy and RemoveComponent asked for since the last flush.
  std::vector<ObjectId> doomed_;
  std::vector<ObjectId> removalsOn_;       // objects with a component whose removal is pending
  size_t staleAnimated_ = 0;               // deleted objects' ids still in animated_
  bool loading_ = false;   // components created now wake once the whole scene exists
  std::unordered_map<std::type_index, std::shared_ptr<void>> runState_;
};

}  // namespace hangar
