// Engine work per frame and name lookup.
//
// BM_Frame: one world.Frame for a 200-object scene (sprites and colliders,
// groups of ten under a parent) in which 50 components move their object a
// little every frame. The goal is a frame under 20 microseconds.
// BM_Find: finding an object by name in scenes of 100 to 10,000 objects;
// the time should not grow with the count.
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace hangar
