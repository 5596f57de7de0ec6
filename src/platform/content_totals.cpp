/*
 * Adds up what a scene's objects hold and turns totals over their limits into messages. CountScene
 * visits each object once, taking the sprite's art through LargestFrame and LoadOf;
 * TotalsPastLimits then compares the finished totals with the constants in SceneTotals through
 * Check. Counting itself rejects nothing, so a caller needs both steps.
 */
#include "platform/content_totals.h"

#include <algorithm>

namespace hangar {

namespace {

// What one frame draws.
struct FrameLoad {
  uint64_t shapes = 0, points = 0, textBytes = 0;
};

FrameLoad LoadOf(const ArtFrame& frame) {
  FrameLoad load;
  load.shapes = frame.shapes.size();
  for (const Shape& shape : frame.shapes) {
    load.points += shape.points.size();
    load.textBytes += shape.text.size();
  }
  return load;
}

// A sprite shows one frame at a time; any of them may be the one shown.
FrameLoad LargestFrame(const Art& art) {
  // Each maximum is taken on its own, so the result may match no single frame: frames of 3 shapes
  // with 100 points and 5 shapes with 10 points give 5 shapes and 100 points. Art with no frames
  // gives zeros.
  FrameLoad largest;
  for (const auto& [name, frame] : art.frames) {
    const FrameLoad load = LoadOf(frame);
    largest.shapes = std::max(largest.shapes, load.shapes);
    largest.points = std::max(largest.points, load.points);
    largest.textBytes = std::max(largest.textBytes, load.textBytes);
  }
  return largest;
}

// "the scene holds 35000 particles; a scene may hold at most 20000"
void Check(std::vector<std::string>& lines, uint64_t count, uint64_t limit, const std::string& verb,
           const std::string& what) {
  // A total equal to its limit passes.
  if (count > limit)
    lines.push_back("the scene " + verb + "s " + std::to_string(count) + " " + what + "; a scene may " + verb +
                    " at most " + std::to_string(limit));
}

}  // namespace

SceneTotals CountScene(const SceneContent& scene) {
  SceneTotals totals;
  totals.objects = scene.objects.size();
  for (const ObjectContent& object : scene.objects) {
    if (object.sprite && object.sprite->art) {
      const FrameLoad load = LargestFrame(*object.sprite->art);
      totals.shapes += load.shapes;
      totals.points += load.points;
      totals.textBytes += load.textBytes;
    }
    // A negative count adds nothing; cast straight to unsigned it would wrap to a huge total.
    if (object.particles) totals.particles += static_cast<uint64_t>(std::max(object.particles->count, 0));
  }
  return totals;
}

std::vector<std::string> TotalsPastLimits(const SceneTotals& totals) {
  std::vector<std::string> lines;
  Check(lines, totals.objects, SceneTotals::kMaxObjects, "hold", "objects");
  Check(lines, totals.shapes, SceneTotals::kMaxShapes, "draw", "shapes at once");
  Check(lines, totals.points, SceneTotals::kMaxPoints, "draw", "points of lines and polygons at once");
  Check(lines, totals.textBytes, SceneTotals::kMaxTextBytes, "draw", "bytes of labels at once");
  Check(lines, totals.particles, SceneTotals::kMaxParticles, "hold", "particles");
  return lines;
}

}  // namespace hangar
