// Loading a scene from parsed content: Instantiate of a generated 200-object
// scene (sprite, collider and one component each) into a fresh world; and
// the start-up parse of the whole shipped content folder (every scene and the
// settings), as the game does once when it starts, against a plain parse of the
// same files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/world.h"
#include "session/game_classes.h"

namespace hangar {
namespace {

// A generated JSON scene is written to a temporary file, parsed once with a registry that knows
// just Marker, and the resulting SceneContent is shared by the iterations of the instantiate
// benchmark, each of which fills a new World from it. Marker's fields cover an integer, a float, a
// string and an object reference, so a load has to set each of these kinds. The parse benchmark
// uses none of this: it registers the game's own classes and reads the shipped folder anew in each
// iteration.
class Marker : public Component {
  HANGAR_CLASS(Marker)
 public:
  int32_t number = 0;
  float speed = 0;
  std::string step;
  ObjectRef target;
};
HANGAR_CLASS_INFO(Marker, .steps = {},
                  .fields = {HANGAR_FIELD(Marker, number), HANGAR_FIELD(Marker, speed), HANGAR_FIELD(Marker, step),
                             HANGAR_FIELD(Marker, target)},
                  .uses = {});

constexpr int kObjects = 200;
constexpr int kGroupSize = 10;  // every tenth object is the parent of the nine after it

std::string GeneratedScene() {
  std::string text = R"({"art": {"box": {"frames": {
      "idle": [{"rect": {"size": [1, 1], "radius": 0.1}, "fill": [0.9, 0.5, 0.2, 1], "outline": [0, 0, 0, 1]}],
      "lit": [{"ellipse": {"size": [1, 0.5]}, "fill": [1, 1, 0, 1]}, {"text": "Go", "height": 0.4}]}}},
    "objects": [)";
  for (int i = 0; i < kObjects; ++i) {
    const std::string name = "item" + std::to_string(i);
    // Rounds down to the group's first object: 37 gives 30, while 30 gives itself and so gets no
    // parent. A parent is thus listed before its children.
    const int group = i - i % kGroupSize;
    text += i ? ",\n" : "\n";
    text += R"({"name": ")" + name + '"';
    if (i != group) text += R"(, "parent": "item)" + std::to_string(group) + '"';
    text += R"(, "position": [)" + std::to_string(i % 17) + ", " + std::to_string(i % 9) + R"(], "scale": [1.1, 0.9])";
    text +=
        R"(, "sprite": {"art": "box", "frame": "lit", "color": [1, 1, 1, 0.5], "order": )" + std::to_string(i) + "}";
    text += R"(, "collider": {"size": [1, 1]})";
    // The target is the next object, which comes later in the list, except that item199 wraps
    // round to item0, so each reference names an object that exists.
    text += R"(, "components": [{"class": "Marker", "fields": {"number": )" + std::to_string(i) +
            R"(, "speed": 2.5, "step": "play", "target": "item)" + std::to_string((i + 1) % kObjects) + R"("}}]})";
  }
  return text + "]}";
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

const SceneContent& BenchScene() {
  // Built on the first call, which the benchmark makes before its timed loop.
  static const SceneContent scene = [] {
    // The process id keeps runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("hangar-load-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "7-bench.json";
    // The unnamed stream closes at the end of this statement, so the text is on file before
    // ParseScene opens it.
    std::ofstream(file) << GeneratedScene();
    ComponentRegistry registry;
    registry.Add<Marker>();
    auto parsed = ParseScene(file, registry);
    // Removed before the error check, because abort runs no destructors and would leave the folder
    // behind.
    std::filesystem::remove_all(dir);
    if (auto* errors = std::get_if<std::vector<ContentError>>(&parsed)) {
      for (const ContentError& e : *errors) fprintf(stderr, "%s\n", e.ToString().c_str());
      std::abort();
    }
    return std::get<SceneContent>(std::move(parsed));
  }();
  return scene;
}

void BM_Instantiate200Objects(benchmark::State& state) {
  const SceneContent& scene = BenchScene();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    state.ResumeTiming();
    Instantiate(scene, *world);
    benchmark::DoNotOptimize(world->objectCount());
    state.PauseTiming();
    // Destroyed while the clock is stopped; left to the end of the scope, the teardown would count
    // as loading time.
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate200Objects)->Unit(benchmark::kMicrosecond);

// The shipped content loaded as the game loads it at start-up (manual time), and,
// in the same run, the same files read and parsed by plain nlohmann::json with
// nothing checked or built: plain_ms, and over_plain, the ratio (goal: at most 1.5).
void BM_ParseShippedContent(benchmark::State& state) {
  ComponentRegistry registry;
  RegisterGameClasses(registry);
  std::vector<std::filesystem::path> files = {std::filesystem::path(HANGAR_CONTENT_DIR) / "settings.json"};
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HANGAR_CONTENT_DIR) / "scenes"))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  size_t scenes = 0;
  double loading = 0, plain = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    auto loaded = ContentLibrary::Load(HANGAR_CONTENT_DIR, registry);
    const double loadSeconds = Seconds(start);
    if (auto* errors = std::get_if<std::vector<ContentError>>(&loaded)) {
      state.SkipWithError(errors->empty() ? "the content does not load" : errors->front().ToString().c_str());
      return;
    }
    scenes = std::get<ContentLibrary>(loaded).BuildIndices().size();
    start = Clock::now();
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      benchmark::DoNotOptimize(nlohmann::json::parse(in).size());
    }
    plain += Seconds(start);
    loading += loadSeconds;
    state.SetIterationTime(loadSeconds);
  }
  state.counters["scenes"] = static_cast<double>(scenes);
  state.counters["plain_ms"] = plain / static_cast<double>(state.iterations()) * 1e3;
  state.counters["over_plain"] = loading / plain;
}
BENCHMARK(BM_ParseShippedContent)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hangar
