// Engine work per frame and name lookup.
//
// BM_Frame: one world.Frame for a 200-object scene (sprites and colliders,
// groups of ten under a parent) in which 50 components move their object a
// little every frame. The goal is a frame under 20 microseconds.
// BM_Find: finding an object by name in scenes of 100 to 10,000 objects;
// the time should not grow with the count.
//
// Costs that must follow the work, not the scene, at 100 to 100,000 objects
// (a quarter of them with a per-frame component):
// BM_FrameAt: one frame; BM_PlainLoopAt: a plain loop calling the same
// components' Update, the floor a frame is compared with (their ratio is the
// engine's overhead per component);
// BM_DeleteAndCreateAt: a frame that deletes one object and creates another,
// among objects with no per-frame work (goal: under 5 us at 100,000 objects);
// BM_RaycastAt: the ray cast behind every press, against every collider;
// BM_DeleteSameName: 100,000 objects sharing one name, each with a sprite and a
// collider and in groups of ten under a parent, deleted in one frame (goal:
// under 50 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/world.h"

namespace hangar {
namespace {

class Drifter : public Component {
  HANGAR_CLASS(Drifter)

 public:
  void Update() override {
    Vec3 p = object().localPosition();
    p.x += 0.001f;
    object().SetLocalPosition(p);
  }
};
HANGAR_CLASS_INFO(Drifter);

constexpr int kObjects = 200;
constexpr int kUpdating = 50;
constexpr int kGroupSize = 10;

void BuildScene(World& world) {
  Object* group = nullptr;
  for (int i = 0; i < kObjects; ++i) {
    Object& o = world.CreateObject("item" + std::to_string(i), i % kGroupSize ? group : nullptr);
    if (i % kGroupSize == 0) group = &o;
    o.SetLocalPosition({static_cast<float>(i % 17) - 8, static_cast<float>(i % 9) - 4, 0});
    o.AddSprite().sortingOrder = i;
    o.AddCollider();
    if (i % (kObjects / kUpdating) == 0) o.Add<Drifter>();
  }
}

void BM_Frame(benchmark::State& state) {
  World world;
  BuildScene(world);
  world.Frame(1.0 / 60);   // the Starts
  for (auto _ : state) world.Frame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_Find(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(world.CreateObject("part" + std::to_string(i)).name());
  // Probe names spread over the whole scene, visited in a scattered order.
  std::vector<std::string> probes;
  for (int i = 0; i < 64; ++i) probes.push_back(names[(static_cast<size_t>(i) * 7919) % names.size()]);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.Find(probes[next]));
    next = (next + 1) % probes.size();
  }
}
BENCHMARK(BM_Find)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

void BM_FindMissing(benchmark::State& state) {
  World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("part" + std::to_string(i));
  const std::string missing = "part none";
  for (auto _ : state) benchmark::DoNotOptimize(world.Find(missing));
}
BENCHMARK(BM_FindMissing)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

// Objects with sprites and colliders, a quarter of them with a per-frame component unless `still`.
void BuildFlatScene(World& world, int count, std::vector<Component*>* updating = nullptr, bool still = false) {
  for (int i = 0; i < count; ++i) {
    Object& o = world.CreateObject("item" + std::to_string(i));
    o.SetLocalPosition({static_cast<float>(i % 17) - 8, static_cast<float>(i % 9) - 4, static_cast<float>(i % 5)});
    o.AddSprite().sortingOrder = i % 100;
    o.AddCollider();
    if (!still && i % 4 == 0) {
      Component& c = o.Add<Drifter>();
      if (updating) updating->push_back(&c);
    }
  }
}

void Counts(benchmark::internal::Benchmark* b) {
  for (int count : {100, 1000, 10000, 100000}) b->Arg(count);
  b->Unit(benchmark::kMicrosecond);
}

void BM_FrameAt(benchmark::State& state) {
  World world;
  BuildFlatScene(world, static_cast<int>(state.range(0)));
  world.Frame(1.0 / 60);
  for (auto _ : state) world.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameAt)->Apply(Counts);

void BM_PlainLoopAt(benchmark::State& state) {
  World world;
  std::vector<Component*> updating;
  BuildFlatScene(world, static_cast<int>(state.range(0)), &updating);
  world.Frame(1.0 / 60);
  for (auto _ : state)
    for (Component* c : updating) c->Update();
}
BENCHMARK(BM_PlainLoopAt)->Apply(Counts);

void BM_DeleteAndCreateAt(benchmark::State& state) {
  World world;
  BuildFlatScene(world, static_cast<int>(state.range(0)), nullptr, true);
  world.Frame(1.0 / 60);
  Object* doomed = &world.CreateObject("spare");
  for (auto _ : state) {
    doomed->Destroy();
    doomed = &world.CreateObject("spare");
    doomed->AddSprite();
    world.Frame(1.0 / 60);
  }
}
BENCHMARK(BM_DeleteAndCreateAt)->Apply(Counts);

void BM_RaycastAt(benchmark::State& state) {
  World world;
  Object& camera = world.CreateObject("Main Camera");
  camera.AddCamera();
  camera.SetLocalPosition({0, 0, -10});
  BuildFlatScene(world, static_cast<int>(state.range(0)));
  const Vec2 centre{640, 360};
  for (auto _ : state) benchmark::DoNotOptimize(world.Raycast(centre));
}
BENCHMARK(BM_RaycastAt)->Apply(Counts);

void BM_DeleteSameName(benchmark::State& state) {
  constexpr int kSameName = 100000;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    std::vector<Object*> bolts;
    bolts.reserve(kSameName);
    // As a scene holds them: each with a sprite and a collider, in groups under a parent.
    Object* group = nullptr;
    for (int i = 0; i < kSameName; ++i) {
      if (i % kGroupSize == 0) group = &world->CreateObject("group");
      Object& bolt = world->CreateObject("bolt");
      bolt.AddSprite();
      bolt.AddCollider();
      bolt.SetParent(group);
      bolts.push_back(&bolt);
    }
    state.ResumeTiming();
    for (Object* bolt : bolts) bolt->Destroy();
    world->Frame(1.0 / 60);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteSameName)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace hangar
