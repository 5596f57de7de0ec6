#pragma once
// What one scene holds in total, bounded so that a scene within every limit
// draws each frame in a bounded time: the limits of each part (a label's bytes,
// a burst's particles) bound one object, these bound their sum.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content.h"

namespace hangar {

struct SceneTotals {
  // Limits of a scene (docs/content-format.md).
  static constexpr uint64_t kMaxObjects = 2000;
  static constexpr uint64_t kMaxShapes = 10000;      // drawn at once: each sprite's largest frame
  static constexpr uint64_t kMaxPoints = 50000;      // of the lines and polygons drawn at once
  static constexpr uint64_t kMaxTextBytes = 20000;   // of the labels drawn at once
  static constexpr uint64_t kMaxParticles = 20000;   // of every burst together

  uint64_t objects = 0, shapes = 0, points = 0, textBytes = 0, particles = 0;
};

SceneTotals CountScene(const SceneContent& scene);

// One line for each total past its limit ("the scene draws 12000 shapes at once; a scene may draw at most 10000").
std::vector<std::string> TotalsPastLimits(const SceneTotals& totals);

}  // namespace hangar
