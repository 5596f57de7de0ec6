#pragma once
// HANGAR_TRACE_FILE=path makes the window append the headless runner's trace
// lines to that file: every event, and the player's pointer input as
// `input press X Y` / `input move X Y` / `input release` in world units. Each
// line is flushed at once, so a test can follow a running window.
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events.h"

namespace hangar::app {

inline constexpr const char* kTraceFileVariable = "HANGAR_TRACE_FILE";

class TraceFile {
 public:
  // nullptr without the variable; with it, nullptr and the reason in `error` when the file cannot be opened.
  static std::unique_ptr<TraceFile> FromEnvironment(std::string& error);

  void Event(double gameTime, EventKind kind, const std::string& text);
  void Line(double gameTime, std::string_view word, std::string_view text);

 private:
  explicit TraceFile(std::ofstream out) : out_(std::move(out)) {}
  std::ofstream out_;
};

}  // namespace hangar::app
