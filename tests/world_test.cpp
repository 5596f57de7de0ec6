// Scene objects and components driven through whole frames: the lifecycle
// (Awake, Start, Update, OnDestroy), end-of-frame deletion, finding by name
// and id, the main camera, scene loads with surviving objects, and the seeded
// random source.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every probe writes "f<frame> <object>[:<label>] <event>" here.
std::vector<std::string>& Journal() {
  // One journal serves the whole process and outlives any world, so the WorldTest constructor has
  // to empty it before a test reads it.
  static std::vector<std::string> journal;
  return journal;
}

// Records its lifecycle and pointer calls; hooks let a test act from inside a phase.
class Probe : public Component {
  HANGAR_CLASS(Probe)

 public:
  std::string label;
  // Each hook runs after its phase has been noted, so whatever it triggers appears later in the
  // journal than the phase's own line. An unset hook is skipped.
  std::function<void(Probe&)> onStart, onUpdate, onDown;

  void Awake() override { Note("Awake"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnPointerDown(const PointerEvent&) override {
    Note("Down");
    if (onDown) onDown(*this);
  }
  void OnPointerDrag(const PointerEvent&) override { Note("Drag"); }
  void OnPointerUp(const PointerEvent&) override { Note("Up"); }

 private:
  void Note(std::string_view event) const {
    std::string who = object().name() + (label.empty() ? "" : ":" + label);
    // The frame count is 0 before the first frame, and a call made between frames carries the
    // number of the frame just finished. A labelled probe gives lines such as "f2 pad:late Drag".
    Journal().push_back("f" + std::to_string(world().frameCount()) + " " + who + " " + std::string(event));
  }
};
HANGAR_CLASS_INFO(Probe);

constexpr double kFrame = 1.0 / 60;

// Tests build objects in the world, attach probes, run frames and compare the journal with the
// expected order of calls. FrameLines compares a frame's complete list, so an unexpected extra
// call fails the test as surely as a missing one.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() { Journal().clear(); }

  Probe& Attach(Object& object, std::string label = "") {
    Probe& probe = object.Add<Probe>();
    // Add has already run Awake by now, so that line lacks the label: the probe "late" writes "pad
    // Awake" first and "pad:late Start" afterwards.
    probe.label = std::move(label);
    return probe;
  }

  // The journal lines of one frame, without the frame prefix.
  std::vector<std::string> FrameLines(uint64_t frame) const {
    // The trailing space keeps frame 1 from also matching frames 10 to 19.
    const std::string prefix = "f" + std::to_string(frame) + " ";
    std::vector<std::string> lines;
    for (const std::string& line : Journal())
      if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
    return lines;
  }

  // Matches the end of a line, so "Start" counts every probe's starts while "part OnDestroy"
  // narrows the count to names ending in "part".
  size_t Count(std::string_view line) const {
    size_t n = 0;
    for (const std::string& entry : Journal())
      if (entry.ends_with(line)) ++n;
    return n;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }

  // A press at the world point, applied in the next frame's pointer phase.
  void PressAt(Vec3 point) { world.input().Press(0, world.WorldToScreen(point)); }

  World world;
};

// ---------------------------------------------------------------- start and update

TEST_F(WorldTest, StartRunsOnceInAttachOrderThenUpdateEveryFrame) {
  Object& a = world.CreateObject("a");
  Object& b = world.CreateObject("b");
  Object& c = world.CreateObject("c");
  // Attached in another order than the objects were created, so the expected lists can tell attach
  // order from creation order.
  Attach(b);
  Attach(a);
  Attach(c);
  EXPECT_THAT(FrameLines(0), ElementsAre("b Awake", "a Awake", "c Awake"));

  Frames(3);
  EXPECT_THAT(FrameLines(1), ElementsAre("b Start", "a Start", "c Start", "b Update", "a Update", "c Update"));
  EXPECT_THAT(FrameLines(3), ElementsAre("b Update", "a Update", "c Update"));
  EXPECT_EQ(Count("Start"), 3u);
}

TEST_F(WorldTest, StartComesBeforeTheFirstPointerEventThatReachesTheComponent) {
  Object& pad = world.CreateObject("pad");
  pad.AddCollider();
  Probe& first = Attach(pad);
  first.onUpdate = [this](Probe& self) {
    // The frame check makes this attach one late probe instead of a new one every frame.
    if (world.frameCount() == 1) Attach(self.object(), "late");
  };
  PressAt({0, 0, 0});

  Frames(2);
  // The press gives Down and then Drag in the same frame, after Start and before Update. The new
  // probe's Awake comes at once, but its Start has to wait for the next frame. Nothing releases
  // the pointer, so frame 2 brings another Drag.
  EXPECT_THAT(FrameLines(1), ElementsAre("pad Start", "pad Down", "pad Drag", "pad Update", "pad Awake"));
  // Attached during frame 1's updates: starts in frame 2's start phase, before frame 2's drag calls.
  EXPECT_THAT(FrameLines(2),
              ElementsAre("pad:late Start", "pad Drag", "pad:late Drag", "pad Update", "pad:late Update"));
}

TEST_F(WorldTest, ComponentWaitingForItsObjectStillStartsInAttachOrder) {
  Object& starter = world.CreateObject("starter");
  Object& sleeper = world.CreateObject("sleeper");
  sleeper.SetActive(false);
  Probe& first = Attach(starter);
  Attach(sleeper);
  // Attached after the sleeper's component, while the sleeper still waits to start.
  first.onStart = [this](Probe& self) { Attach(self.object(), "later"); };
  // Runs in every frame, but only the first call changes anything. The sleeper wakes during frame
  // 1's updates, too late for that frame's start phase.
  first.onUpdate = [&sleeper](Probe&) { sleeper.SetActive(true); };

  Frames(2);
  EXPECT_THAT(FrameLines(1), ElementsAre("starter Start", "starter Awake", "starter Update"));
  // The sleeper's probe was attached before "later", so it starts first although it had to wait
  // for its object. The object becoming active writes no line of its own: neither Awake nor
  // OnEnable is expected in either frame.
  EXPECT_THAT(FrameLines(2), ElementsAre("sleeper Start", "starter:later Start", "starter Update", "sleeper Update",
                                         "starter:later Update"));
}

TEST_F(WorldTest, DisabledComponentNeitherStartsNorUpdatesUntilEnabled) {
  Object& o = world.CreateObject("o");
  Probe& probe = Attach(o);
  probe.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(Count("Start"), 0u);
  EXPECT_EQ(Count("Update"), 0u);

  probe.SetEnabled(true);
  Frames(1);
  // Frames 1 and 2 passed while it was disabled, so the held-back Start comes in frame 3, followed
  // by Update in the same frame.
  EXPECT_THAT(FrameLines(3), ElementsAre("o Start", "o Update"));

  probe.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(Count("Update"), 1u);
  // The probe is switched off twice, once before its Start and once after, yet a single OnDisable
  // is expected in the whole journal.
  EXPECT_EQ(Count("OnDisable"), 1u);
}

TEST_F(WorldTest, ComponentUnderAnInactiveObjectStartsWhenItBecomesActive) {
  Object& parent = world.CreateObject("parent");
  Object& child = world.CreateObject("child", &parent);
  parent.SetActive(false);
  // The child's own flag is still on; it is held back only by its parent. The probe is attached
  // while that is so, and its Start waits until the parent is switched on.
  Attach(child);
  Frames(2);
  EXPECT_EQ(Count("Start"), 0u);
  EXPECT_EQ(Count("Update"), 0u);

  parent.SetActive(true);
  Frames(2);
  EXPECT_THAT(FrameLines(3), ElementsAre("child Start", "child Update"));
  EXPECT_THAT(FrameLines(4), ElementsAre("child Update"));

  // Now the child's own flag stops it, with the parent active.
  child.SetActive(false);
  Frames(1);
  EXPECT_THAT(FrameLines(5), IsEmpty());
}

// ---------------------------------------------------------------- deletion

TEST_F(WorldTest, DeletedObjectAndItsChildrenStayForTheRestOfTheFrameOnly) {
  Object& killer = world.CreateObject("killer");
  Object& victim = world.CreateObject("victim");
  Object& child = world.CreateObject("child", &victim);
  Probe& k = Attach(killer);
  Attach(victim);
  Attach(child);
  bool seenAfterDelete = false;
  k.onUpdate = [&](Probe&) {
    if (world.frameCount() != 2) return;
    victim.Destroy();
    // A second Destroy in the same frame must change nothing: the final count of OnDestroy is 2,
    // one for the victim and one for its child.
    victim.Destroy();
    seenAfterDelete = world.Find("victim") == &victim && world.Find("child") == &child;
  };

  Frames(2);
  EXPECT_TRUE(seenAfterDelete);
  // The victims were attached after the killer, so their updates come after the Destroy call and
  // still run. OnDestroy follows at the end of the frame, parent before child.
  EXPECT_THAT(FrameLines(2), ElementsAre("killer Update", "victim Update", "child Update", "victim OnDestroy",
                                         "child OnDestroy"));
  EXPECT_EQ(world.Find("victim"), nullptr);
  EXPECT_EQ(world.Find("child"), nullptr);
  EXPECT_EQ(world.objectCount(), 1u);

  Frames(2);
  EXPECT_THAT(FrameLines(3), ElementsAre("killer Update"));
  EXPECT_EQ(Count("OnDestroy"), 2u);
}

TEST_F(WorldTest, ObjectParentedUnderADeletedObjectGoesWithIt) {
  Object& holder = world.CreateObject("holder");
  Object& part = world.CreateObject("part");
  Attach(part);
  holder.Destroy();
  // The holder is already marked for deletion when the part joins it. The part must still go, so
  // the children to delete cannot be settled at the moment Destroy is called.
  part.SetParent(&holder);

  Frames(1);
  EXPECT_EQ(world.Find("part"), nullptr);
  EXPECT_EQ(Count("part OnDestroy"), 1u);
}

TEST_F(WorldTest, RemovedComponentIsCalledForTheRestOfTheFrameAndNeverAfter) {
  Object& host = world.CreateObject("host");
  host.AddCollider();
  Probe& remover = Attach(host, "a");
  Probe& removed = Attach(host, "b");
  // The removal happens while the press is being handed out, before the removed probe has had its
  // own Down. It still receives Down, Drag and Update in that frame, and then OnDestroy.
  remover.onDown = [&](Probe&) { host.RemoveComponent(removed); };
  PressAt({0, 0, 0});

  Frames(1);
  EXPECT_THAT(FrameLines(1), ElementsAre("host:a Start", "host:b Start", "host:a Down", "host:b Down", "host:a Drag",
                                         "host:b Drag", "host:a Update", "host:b Update", "host:b OnDestroy"));
  EXPECT_EQ(host.components().size(), 1u);

  world.input().Release(0);
  Frames(2);
  // The frame that applies the release gives Up without another Drag, and only the remaining probe
  // hears it.
  EXPECT_THAT(FrameLines(2), ElementsAre("host:a Up", "host:a Update"));
  EXPECT_THAT(FrameLines(3), ElementsAre("host:a Update"));
  EXPECT_EQ(Count("OnDestroy"), 1u);
}

// ---------------------------------------------------------------- finding by name

TEST_F(WorldTest, FindMatchesTheExactNameActiveOrNotEarliestCreatedFirst) {
  Object& first = world.CreateObject("Hangar");
  Object& second = world.CreateObject("Hangar");
  Object& hidden = world.CreateObject("hidden door", &first);
  hidden.SetActive(false);
  first.SetActive(false);

  struct Case {
    std::string_view name;
    Object* expected;
  };
  // Case, a trailing space or a mere prefix is enough to miss. Both "Hangar" and the hidden door
  // are inactive here and are found all the same.
  const Case cases[] = {
      {"Hangar", &first},      {"hidden door", &hidden}, {"hangar", nullptr},
      {"Hangar ", nullptr},    {"Hang", nullptr},        {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(world.Find(c.name), c.expected);
  }

  first.Destroy();
  EXPECT_EQ(world.Find("Hangar"), &first);   // still there for the rest of this frame
  Frames(1);
  // The second object of the name takes over once the first is gone. The hidden door was the first
  // one's child and went with it.
  EXPECT_EQ(world.Find("Hangar"), &second);
  EXPECT_EQ(world.Find("hidden door"), nullptr);
  second.Destroy();
  Frames(1);
  EXPECT_EQ(world.Find("Hangar"), nullptr);
}

TEST_F(WorldTest, GetAndObjectsKeepCreationOrderThroughManyDeletions) {
  std::vector<Object*> made;
  // Ids stay usable for lookups after their objects are deleted, whereas the pointers in made then
  // dangle.
  std::vector<ObjectId> ids;
  for (int i = 0; i < 40; ++i) {
    made.push_back(&world.CreateObject("o" + std::to_string(i)));
    ids.push_back(made.back()->id());
  }
  // Delete all but every fifth, in two frames, so that the lists are compacted in between.
  for (int i = 0; i < 40; ++i)
    if (i % 5 != 0 && i < 20) made[static_cast<size_t>(i)]->Destroy();
  Frames(1);
  for (int i = 20; i < 40; ++i)
    if (i % 5 != 0) made[static_cast<size_t>(i)]->Destroy();
  Frames(1);
  Object& late = world.CreateObject("late");

  std::vector<std::string> live;
  for (const Object* o : world.Objects()) live.push_back(o->name());
  // Each of the two rounds deletes 16 of 20 objects and keeps 4, so 8 survive, still in creation
  // order, with the new one after them.
  EXPECT_THAT(live, ElementsAre("o0", "o5", "o10", "o15", "o20", "o25", "o30", "o35", "late"));
  EXPECT_EQ(world.objectCount(), 9u);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    // Reads made only for the survivors; a deleted object's id must give null even though the
    // lists have been compacted since.
    EXPECT_EQ(world.Get(ids[static_cast<size_t>(i)]), i % 5 == 0 ? made[static_cast<size_t>(i)] : nullptr);
  }
  EXPECT_EQ(world.Get(late.id()), &late);
  // No object has been given an id past the newest one, and 0 belongs to none.
  EXPECT_EQ(world.Get(late.id() + 1), nullptr);
  EXPECT_EQ(world.Get(0), nullptr);
}

TEST_F(WorldTest, MainCameraIsTheEarliestCreatedActiveObjectWithACamera) {
  Object& early = world.CreateObject("early");
  Object& rig = world.CreateObject("rig");
  Object& onRig = world.CreateObject("on rig", &rig);
  Object& late = world.CreateObject("late");
  EXPECT_EQ(world.MainCamera(), nullptr);

  // Cameras added out of creation order still count by creation.
  struct Step {
    std::function<void()> act;
    Object* expected;
  };
  const Step steps[] = {
      {[&] { late.AddCamera(); }, &late},
      {[&] { onRig.AddCamera(); }, &onRig},
      {[&] { early.AddCamera(); }, &early},
      {[&] { early.AddCamera(); }, &early},   // a second add changes nothing
      {[&] { early.SetActive(false); }, &onRig},
      {[&] { rig.SetActive(false); }, &late},
      {[&] { rig.SetActive(true); }, &onRig},
      {[&] { rig.Destroy(); }, &onRig},       // until the end of the frame
      {[&] { Frames(1); }, &late},
      {[&] { early.SetActive(true); }, &early},
  };
  // The steps build on each other, so their order matters: each starts with the cameras and active
  // flags the one before left. Switching the rig off rules out the camera on its child, and the
  // choice falls to the next in creation order.
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    steps[i].act();
    EXPECT_EQ(world.MainCamera(), steps[i].expected);
  }
}

TEST_F(WorldTest, RayCastsSeeEveryLiveColliderHoweverAndWheneverItCame) {
  Object& back = world.CreateObject("back");
  Object& middle = world.CreateObject("middle");
  Object& front = world.CreateObject("front");
  back.SetLocalPosition({0, 0, 2});
  front.SetLocalPosition({0, 0, -2});
  // The three objects differ only in z and stand on one line of sight, so this single screen point
  // can hit them all and the order shows their distance: front at -2, middle at 0, back at 2.
  const Vec2 centre = world.WorldToScreen({0, 0, 0});
  const auto hits = [&] {
    std::vector<std::string> names;
    for (const RayHit& hit : world.RaycastAll(centre)) names.push_back(hit.object->name());
    return names;
  };

  struct Step {
    std::string what;
    std::function<void()> act;
    std::vector<std::string> expected;   // nearest first
  };
  // The steps run in sequence on the same world. A destroyed object drops out of ray casts at
  // once, before the frame ends, although Find still returns it until then. In the last step
  // "late" is given no position, just like "middle", so the two are equally far and the newer one
  // is expected first.
  const std::vector<Step> steps = {
      {"none has a collider", [] {}, {}},
      {"the latest gets one first", [&] { front.AddCollider(); }, {"front"}},
      {"then the earliest", [&] { back.AddCollider(); }, {"front", "back"}},
      {"then the one between", [&] { middle.AddCollider(); }, {"front", "middle", "back"}},
      {"one loses it", [&] { middle.RemoveCollider(); }, {"front", "back"}},
      {"and gets one again", [&] { middle.AddCollider(); }, {"front", "middle", "back"}},
      {"one is switched off", [&] { front.collider()->enabled = false; }, {"middle", "back"}},
      {"one is deleted", [&] { back.Destroy(); }, {"middle"}},
      {"the frame ends", [&] { Frames(1); }, {"middle"}},
      {"losing and deleting many",
       [&] {
         front.RemoveCollider();
         // Creates colliders and deletes their objects within one frame, so that many entries go
         // away together with the one just removed from the front object.
         for (int i = 0; i < 8; ++i) {
           Object& o = world.CreateObject("extra" + std::to_string(i));
           o.AddCollider();
           o.Destroy();
         }
         Frames(1);
       },
       {"middle"}},
      {"a new one behind", [&] { world.CreateObject("late").AddCollider(); }, {"late", "middle"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(hits(), step.expected);
  }
}

// ---------------------------------------------------------------- scene loads

// A run-wide service: the first copy survives loads; a copy that arrives with a
// later scene removes itself in its Awake.
class Keeper : public Component {
  HANGAR_CLASS(Keeper)

 public:
  int updates = 0;
  bool sawSceneMate = false;

  // The scene loader adds the keeper before it creates "mate", and the test expects the mate to be
  // seen. During a load, Awake must therefore wait until the scene is built, whereas elsewhere Add
  // runs it at once.
  void Awake() override {
    ++Awakes();
    sawSceneMate = world().Find("mate") != nullptr;
    // Find returns the earliest created object of a name, so the survivor finds itself while a
    // copy from a later scene finds the survivor. The copy returns before SurviveLoads and so
    // never asks to be kept.
    if (world().Find(object().name()) != &object()) {
      object().Destroy();
      return;
    }
    object().SurviveLoads();
  }
  void Start() override { ++Starts(); }
  void Update() override { ++updates; }
  void OnDestroy() override { ++Destroys(); }

  // The counters are static so that they cover every copy and can still be read after a copy is
  // deleted. The fixture resets them for each test.
  static int& Awakes() { static int n = 0; return n; }
  static int& Starts() { static int n = 0; return n; }
  static int& Destroys() { static int n = 0; return n; }
};
HANGAR_CLASS_INFO(Keeper);

// Adds a loader that builds the same small scene for any index: a service, a mate, and two objects
// whose names carry the index, so a test can tell which scene is present. Tests start from
// LoadSceneNow, since the constructor loads nothing.
class SceneLoadTest : public WorldTest {
 protected:
  SceneLoadTest() {
    Keeper::Awakes() = Keeper::Starts() = Keeper::Destroys() = 0;
    world.SetSceneLoader([this](World& w, int index) {
      Object& service = w.CreateObject("service");
      service.Add<Keeper>();
      w.CreateObject("scene" + std::to_string(index));
      w.CreateObject("mate");   // created after the keeper: its Awake still sees it
      Attach(w.CreateObject("ticker" + std::to_string(index)));
      return true;
    });
  }
};

TEST_F(SceneLoadTest, RequestedLoadTakesEffectAtTheEndOfTheFrame) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(world.sceneIndex(), 0);
  Object* service = world.Find("service");
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->Get<Keeper>()->sawSceneMate);

  Probe& loader = *world.Find("ticker0")->Get<Probe>();
  bool oldSceneSeen = false;
  // LoadScene only files a request, so the old scene must still be findable right after it, from
  // inside the same update.
  loader.onUpdate = [&](Probe&) {
    if (world.frameCount() != 3) return;
    world.LoadScene(1);
    oldSceneSeen = world.Find("scene0") != nullptr;
  };
  Frames(3);
  EXPECT_TRUE(oldSceneSeen);
  // The swap happens within frame 3, after its updates: the old ticker is destroyed first, then
  // the new one awakes. Its Start and first Update belong to frame 4.
  EXPECT_THAT(FrameLines(3), ElementsAre("ticker0 Update", "ticker0 OnDestroy", "ticker1 Awake"));
  EXPECT_EQ(world.sceneIndex(), 1);
  EXPECT_EQ(world.Find("scene0"), nullptr);
  EXPECT_NE(world.Find("scene1"), nullptr);

  Frames(1);
  EXPECT_THAT(FrameLines(4), ElementsAre("ticker1 Start", "ticker1 Update"));
}

TEST_F(SceneLoadTest, SurvivingServiceKeepsItsStateAndALaterCopyRemovesItself) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  Object* original = world.Find("service");
  Frames(5);
  ASSERT_EQ(original->Get<Keeper>()->updates, 5);

  // Called between frames, this load happens immediately, so the checks below need no further
  // frame.
  ASSERT_TRUE(world.LoadSceneNow(2));
  EXPECT_EQ(Keeper::Awakes(), 2);
  EXPECT_EQ(Keeper::Destroys(), 1);   // the copy, at once
  EXPECT_EQ(world.Find("service"), original);
  EXPECT_NE(world.Find("scene2"), nullptr);
  int services = 0;
  for (Object* o : world.Objects()) services += o->name() == "service";
  EXPECT_EQ(services, 1);

  Frames(2);
  // The count goes on from 5 through two more frames, so the same component lived through the
  // load. One Start in all means that it was not started again and that the copy was gone before
  // it could start.
  EXPECT_EQ(original->Get<Keeper>()->updates, 7);
  EXPECT_EQ(Keeper::Starts(), 1);
}

// ---------------------------------------------------------------- sound events

// A sound's play and stop reach the trace by name and the sound sink by
// object, so a front end tells apart two sources of one name.
TEST(WorldSound, PlayAndStopGoToTheTraceByNameAndToTheSoundSinkByObject) {
  World world;
  std::vector<std::string> trace;
  std::vector<std::pair<ObjectId, SoundEvent::Action>> heard;
  world.SetEventSink([&](double, EventKind kind, const std::string& text) {
    trace.push_back(std::string(EventWord(kind)) + " " + text);
  });
  world.SetSoundSink([&](const SoundEvent& event) { heard.emplace_back(event.source, event.action); });
  Object& first = world.CreateObject("click");
  // Both objects have the same name and an audio source, so the trace cannot tell them apart; the
  // id passed to the sound sink can.
  Object& second = world.CreateObject("click");
  AudioSource& sound = second.AddAudio();
  // No frame runs in this test, so the clip cannot play out between the two Play calls.
  sound.clip.length = 1;
  first.AddAudio().clip.length = 1;
  Object& sparks = world.CreateObject("sparks");
  sparks.AddParticles().Play();

  sound.Play();
  sound.Play();   // still playing: told again, plays on
  sound.Stop();
  sound.Stop();   // not playing: nothing to tell
  using Action = SoundEvent::Action;
  EXPECT_THAT(trace, ::testing::ElementsAre("particles sparks play", "sound click play", "sound click play",
                                            "sound click stop"));
  const std::vector<std::pair<ObjectId, Action>> expected = {
      {second.id(), Action::Play}, {second.id(), Action::Play}, {second.id(), Action::Stop}};
  EXPECT_EQ(heard, expected) << "a particle burst is no sound, and the sound is the second click's";
}

// ---------------------------------------------------------------- determinism

TEST(WorldRandom, SameSeedGivesTheSameSequence) {
  World one(42), two(42), other(43);
  std::vector<uint32_t> a, b, c;
  for (int i = 0; i < 1000; ++i) {
    a.push_back(one.random().Next());
    b.push_back(two.random().Next());
    c.push_back(other.random().Next());
  }
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);

  // Seeding again after 1000 draws must restart the sequence from its first number, with nothing
  // left over from the earlier draws.
  two.random().Seed(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(two.random().Next(), a[i]);
}

}  // namespace
}  // namespace hangar
