#pragma once
// The text of the headless runner's output: trace lines, numbers in dumps, and
// the printer that sends each event where it belongs (the trace on stdout, the
// game's log lines alone without --trace, content faults on stderr only).
#include <ostream>
#include <string>
#include <string_view>

#include "platform/events.h"
#include "platform/world.h"

namespace hangar::app {

// "t=12.350 <word> <text>"; without the text (and its blank) when the text is empty.
std::string TraceLine(double gameTime, std::string_view word, std::string_view text);

// Up to 4 decimals, trailing zeros and a bare point trimmed, "-0" printed as "0".
std::string FormatNumber(double value);

// "<name> world=x,y,z local=x,y,z rot=x,y,z scale=x,y,z color=r,g,b,a order=N active=0|1",
// or "<name> missing". Without a sprite: color=1,1,1,1 order=0. active is activity in the hierarchy.
std::string DumpObject(const World& world, std::string_view name);

class TracePrinter {
 public:
  TracePrinter(std::ostream& out, std::ostream& err, bool trace) : out_(out), err_(err), trace_(trace) {}

  // For World::SetEventSink. A content fault goes to stderr as "content fault: <text>" and nowhere else.
  void Event(double gameTime, EventKind kind, const std::string& text);
  // A problem of the app's own services (the preference store): stderr, and the trace as a log line.
  void Notice(double gameTime, const std::string& text);

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool trace_;
};

}  // namespace hangar::app
