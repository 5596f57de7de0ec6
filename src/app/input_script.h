#pragma once
// The timed input of `hangar --headless --script FILE`: one command a line,
//
//   at T press X Y            at T move X Y            at T release
//   at T tap X Y              (press, then release on the next frame)
//   at T drag X1 Y1 X2 Y2 S   (press at 1, move straight to 2 over S seconds, keep holding)
//   at T back                 (the device back key)
//   at T dump NAME            at T pref KEY
//
// T is seconds of game time since the start, X and Y world units. `#` starts a
// comment (outside a quoted name); blank lines are allowed. NAME is the rest of
// the line, or a name in double quotes when it has blanks at its ends or a `#`.
// Times never go back: a command earlier than the one before it is a bad line.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace hangar::app {

struct ScriptCommand {
  enum class Kind { Press, Move, Release, Tap, Drag, Back, Dump, Pref };
  int line = 0;
  double time = 0;
  Kind kind = Kind::Release;
  Vec2 point;          // press, move, tap; the start of a drag
  Vec2 end;            // drag
  double seconds = 0;  // drag
  std::string name;    // dump: object name; pref: key

  friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

using InputScript = std::vector<ScriptCommand>;

// Parses a whole script; stops at the first bad line.
std::variant<InputScript, ScriptError> ParseInputScript(std::string_view text);

// Reads and parses a file. The error reads "script FILE:LINE: <what is wrong>",
// or "script FILE: <why it cannot be read>".
std::variant<InputScript, std::string> LoadInputScript(const std::filesystem::path& file);

}  // namespace hangar::app
