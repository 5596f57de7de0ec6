/*
 * Describes the station's three drag tools as traits, each built once on first use, and names the
 * step a successful drop leads to. The welder's arrows and zones both come from the one seam table
 * and follow GameManager::WelderCount, which the station script sets before each round.
 */
#include "stations/welding_tools.h"

#include "shell/game_manager.h"

namespace hangar {

namespace {

// A plain function, so that CounterIs can keep its address and read the count when a zone is
// checked, not when the zones are built.
int32_t WelderCount(World& world) { return GameManager::Instance(world).WelderCount; }

std::optional<Vec2> SeamArrow(World& world) {
  const std::optional<WeldSeam> seam = SeamInPlay(world);
  return seam ? std::optional<Vec2>(seam->arrow) : std::nullopt;
}

// Takes the seam's number directly instead of the world's count; 0 and 6 give no arrow.
std::optional<Vec2> SeamArrowFor(int32_t k) {
  if (k < 1 || k > static_cast<int32_t>(WeldSeams().size())) return std::nullopt;
  return WeldSeams()[static_cast<size_t>(k - 1)].arrow;
}

// Every seam has its zone in the list from the start, and its condition lets it act only in its
// own round. Seams 1 and 2 share one rectangle, so the count alone tells them apart: at 2 the tip
// snaps to (4.0618, -0.202), not to (3.88, 0.55).
std::vector<DropZone> SeamZones() {
  std::vector<DropZone> zones;
  int32_t k = 0;
  for (const WeldSeam& seam : WeldSeams())
    zones.push_back({.rect = seam.zone, .when = CounterIs{&WelderCount, ++k}, .snap = seam.snap,
                     .log = std::string(seam.log), .step = "spark1"});
  return zones;
}

}  // namespace

const PlacementToolTraits& s4_Drag1::Traits() {
  static const PlacementToolTraits panel{
      .script = "scene4", .parts = {"body", 1, 5}, .tool_arrow = "Arrow1", .step = "PartsIn"};
  return panel;
}

// The tweens stay paused after the release because HammerRotate's swing resumes them itself.
const WorkToolTraits& s4_Drag2::Traits() {
  static const WorkToolTraits hammer{
      .script = "scene4",
      .acts_on = NameIs{"hammer"},
      .held_order = 100,
      .tool_arrow = "Arrow2",
      .drop_arrow = ArrowOver{"body5a"},
      .resume_on_release = false,
      .zones = {{.rect = {2.5f, -3.12f, 6.7f, 2.35f},
                 .snap = {7.0714f, -0.603f},
                 .log = std::string(" Hammer  debug "),
                 .step = "HammerRotate"}}};
  return hammer;
}

const std::array<WeldSeam, 5>& WeldSeams() {
  static const std::array<WeldSeam, 5> seams{{
      {{4, 1.35f}, {3.25f, -0.65f, 5.25f, 1.26f}, {3.88f, 0.55f}, "Welder 1   debug"},
      {{4, 1.35f}, {3.25f, -0.65f, 5.25f, 1.26f}, {4.0618f, -0.202f}, "Welder 2   debug"},
      {{2.68f, 0.8f}, {1.65f, -1.15f, 4.25f, 1.8f}, {2.737f, 0.0178f}, "Welder 3   debug"},
      {{-2.853f, 0.1542f}, {-3.57f, -1.4f, -1.45f, 0.26f}, {-2.776f, -0.589f}, "Welder 4   debug"},
      {{-2.8f, 1.6f}, {-3.4f, -0.04f, -1.7f, 1.75f}, {-2.754f, 0.8496f}, "Welder 5   debug"},
  }};
  return seams;
}

// The count is 0 before the first seam and after the last, which gives none; 1 to 5 map to indices
// 0 to 4.
std::optional<WeldSeam> SeamInPlay(World& world) {
  const int32_t k = WelderCount(world);
  if (k < 1 || k > static_cast<int32_t>(WeldSeams().size())) return std::nullopt;
  return WeldSeams()[static_cast<size_t>(k - 1)];
}

const WorkToolTraits& s4_Drag3::Traits() {
  static const WorkToolTraits welder{.script = "scene4",
                                     .acts_on = NameIs{"welder"},
                                     .held_order = 300,
                                     .tool_arrow = "Arrow3",
                                     .drop_arrow = ArrowFrom{&SeamArrow, &SeamArrowFor},
                                     .zones = SeamZones()};
  return welder;
}

HANGAR_DRAG_TOOL_INFO(s4_Drag1, s4_Drag1::Traits());
HANGAR_DRAG_TOOL_INFO(s4_Drag2, s4_Drag2::Traits());
HANGAR_DRAG_TOOL_INFO(s4_Drag3, s4_Drag3::Traits());

}  // namespace hangar
