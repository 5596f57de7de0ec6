/*
 * Opens the trace file named by the environment and writes one line to it per call; Event turns
 * its kind into a word and hands over to Line.
 */
#include "window/trace_file.h"

#include <cstdlib>

#include "session/trace.h"

namespace hangar::app {

std::unique_ptr<TraceFile> TraceFile::FromEnvironment(std::string& error) {
  const char* path = std::getenv(kTraceFileVariable);
  // A variable set to an empty string counts as not set, without an error.
  if (!path || !*path) return nullptr;
  std::ofstream out(path, std::ios::app);
  if (!out) {
    error = std::string(kTraceFileVariable) + ": cannot open " + path;
    return nullptr;
  }
  return std::unique_ptr<TraceFile>(new TraceFile(std::move(out)));
}

void TraceFile::Event(double gameTime, EventKind kind, const std::string& text) {
  Line(gameTime, EventWord(kind), text);
}

void TraceFile::Line(double gameTime, std::string_view word, std::string_view text) {
  out_ << TraceLine(gameTime, word, text) << std::endl;
}

}  // namespace hangar::app
