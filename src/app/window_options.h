#pragma once
// What `hangar` without --headless is asked to do: play in a window, or render
// scenes to PNG files (--screenshot) without one.
#include <filesystem>
#include <optional>
#include <vector>

#include "session/app_context.h"

namespace hangar::app {

struct WindowOptions {
  AppOptions app;                                 // profile default: the player's data folder
  bool fullScreen = false;
  bool mute = false;
  int scene = 0;                                  // the build index to start at
  std::optional<std::filesystem::path> screenshotDir;
  std::vector<int> screenshotScenes;              // every --scene given; empty: all scenes
  std::optional<double> screenshotAt;             // game time of each picture; none: once the scene has settled
  bool screenshotAutoplay = false;                // the built-in player plays during that time
};

}  // namespace hangar::app
