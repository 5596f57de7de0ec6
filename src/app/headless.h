#pragma once
// `hangar --headless`: the game without a window, at a fixed frame of 1/fps
// seconds on a 1280x720 screen.
//
// It stops with exit 0 when the game quits (after tracing "quit") or when
// `seconds` of game time have passed (60 when neither a time nor the autoplayer
// is given); with the autoplayer, when it finishes, with its exit code, after
// one line "autoplay: <summary>" on stderr. Content and script faults stop it
// before the first frame with exit 2.
#include <filesystem>
#include <optional>
#include <ostream>

#include "session/app_context.h"

namespace hangar::app {

struct HeadlessOptions {
  AppOptions app;
  int scene = 0;
  std::optional<double> seconds;
  int fps = 60;
  bool autoplay = false;
  std::optional<std::filesystem::path> script;
  bool trace = false;
};

inline constexpr double kDefaultHeadlessSeconds = 60;

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hangar::app
