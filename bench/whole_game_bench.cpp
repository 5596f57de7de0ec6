// The whole game, played by the built-in player (see road.h).
//
// BM_WholeGame/<fps>: the wall time of the whole play, from a fresh profile to
// the tap on home in the finale, content loading (once) included (goal: at
// most 50 ms at 60 fps).
// Counters: game_s, the game time it covers; game_per_wall, game seconds per
// wall second; peak_rss_MB, the process's peak resident memory so far.
// BM_HeaviestSceneFrame: one engine frame of the scene whose frames cost most
// on average over the play (goal: under 20 microseconds); the label names it,
// and the counters us_<index> give the mean frame of every scene played.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "road.h"

namespace hangar::bench {
namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;   // ru_maxrss is in kilobytes
}

void BM_WholeGame(benchmark::State& state) {
  const int fps = static_cast<int>(state.range(0));
  Road road;
  for (auto _ : state) {
    road = PlayRoad(fps, [](app::AppContext& context, double dt) { context.Frame(dt); });
    if (!road.ok) {
      state.SkipWithError(road.summaries.c_str());
      return;
    }
  }
  state.counters["game_s"] = road.gameSeconds;
  state.counters["game_per_wall"] = benchmark::Counter(road.gameSeconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_rss_MB"] = PeakMegabytes();
  state.counters["runs"] = road.runs;
}
BENCHMARK(BM_WholeGame)->Arg(60)->Arg(30)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HeaviestSceneFrame(benchmark::State& state) {
  int heaviest = -1;
  long frames = 0;
  for (auto _ : state) {
    const SceneFrames times = TimeSceneFrames(60);
    heaviest = times.Heaviest();
    if (heaviest < 0) {
      state.SkipWithError("no frames");
      return;
    }
    frames = times.frames[static_cast<size_t>(heaviest)];
    state.SetIterationTime(times.Mean(heaviest));
    for (size_t index = 0; index < times.frames.size(); ++index)
      if (times.frames[index]) state.counters["us_" + std::to_string(index)] = times.Mean(static_cast<int>(index)) * 1e6;
  }
  state.SetLabel("build index " + std::to_string(heaviest) + ", " + std::to_string(frames) + " frames a play");
}
BENCHMARK(BM_HeaviestSceneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace hangar::bench
