#pragma once
// The whole game as the built-in player plays it, for the benchmarks: from a
// fresh profile through every level to the finale and home. Levels whose
// scenes the content does not hold yet are played around, as the whole-game
// test does: each run of consecutive levels that are there starts from a
// profile with the levels before it open.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "autoplay/autoplay.h"
#include "platform/prefs.h"
#include "session/app_context.h"
#include "shell/level_table.h"

namespace hangar::bench {

struct Road {
  double gameSeconds = 0;
  int runs = 0;
  bool ok = true;            // every run finished with exit 0
  std::string summaries;     // the player's lines, one per run
};

// Consecutive levels whose scenes the content holds: {first, last}.
inline std::vector<std::pair<int, int>> RunsOfLevels(const ContentLibrary& content) {
  std::vector<std::pair<int, int>> runs;
  for (int level = 1; level <= kLevelCount; ++level) {
    const Level& stations = LevelAt(level);
    if (!content.Scene(stations.first) || (stations.second && !content.Scene(stations.second))) continue;
    if (!runs.empty() && runs.back().second == level - 1) {
      runs.back().second = level;
    } else {
      runs.push_back({level, level});
    }
  }
  return runs;
}

// Plays the road at `fps`; `frame(context)` runs each frame (and may time or draw it).
template <class Frame>
Road PlayRoad(int fps, Frame frame) {
  Road road;
  app::AppOptions options;
  options.contentDir = HANGAR_CONTENT_DIR;
  // The first run plays in the context that told which runs there are: the
  // whole game loads its content once, as `hangar --headless --autoplay` does.
  auto probe = app::AppContext::Create(options, {});
  if (!std::holds_alternative<std::unique_ptr<app::AppContext>>(probe)) return {0, 0, false, "content does not load"};
  std::unique_ptr<app::AppContext> unused = std::move(std::get<std::unique_ptr<app::AppContext>>(probe));
  const std::vector<std::pair<int, int>> runs = RunsOfLevels(unused->content());
  for (const auto& [first, last] : runs) {
    std::unique_ptr<app::AppContext> owned = std::move(unused);
    if (!owned) owned = std::move(std::get<std::unique_ptr<app::AppContext>>(app::AppContext::Create(options, {})));
    auto& context = *owned;
    for (int level = 2; level <= first; ++level) context.prefs().SetInt(LockKeyOf(level), 1);
    context.world().screen().width = 1280;
    context.world().screen().height = 720;
    context.Start(kSplash);
    auto player = app::MakeAutoPlayer();
    const double dt = 1.0 / fps;
    while (!player->finished()) {
      player->BeforeFrame(context.world());
      frame(context, dt);
    }
    road.gameSeconds += context.world().gameTime();
    road.ok = road.ok && player->exitCode() == 0;
    road.summaries += player->summary() + "\n";
    ++road.runs;
  }
  return road;
}

// Engine frame times of each build index over the road.
struct SceneFrames {
  std::vector<double> seconds = std::vector<double>(32, 0);
  std::vector<long> frames = std::vector<long>(32, 0);
  int Heaviest() const {
    int heaviest = -1;
    for (size_t i = 0; i < frames.size(); ++i)
      if (frames[i] && (heaviest < 0 || Mean(static_cast<int>(i)) > Mean(heaviest))) heaviest = static_cast<int>(i);
    return heaviest;
  }
  double Mean(int index) const {
    const auto i = static_cast<size_t>(index);
    return frames[i] ? seconds[i] / static_cast<double>(frames[i]) : 0;
  }
};

// Plays the road, timing each engine frame by the scene it ran in.
inline SceneFrames TimeSceneFrames(int fps) {
  SceneFrames times;
  PlayRoad(fps, [&times](app::AppContext& context, double dt) {
    const auto index = static_cast<size_t>(context.world().sceneIndex());
    const auto start = std::chrono::steady_clock::now();
    context.Frame(dt);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (index < times.frames.size()) {
      times.seconds[index] += took.count();
      ++times.frames[index];
    }
  });
  return times;
}

}  // namespace hangar::bench
