/*
 * Turns the text of an input script into a list of timed commands, or into one message about the
 * first line that fails. The loader reads a plain file whole and hands its text to the parser,
 * which cuts it into lines, drops comments and blank lines, and gives each remaining line to a
 * fresh LineParser. That parser eats words off the front of its line, so the order of its reads is
 * the grammar. Faults travel up as strings: the line parser says what is wrong, the script parser
 * adds the line number, and the loader the file name.
 */
#include "app/input_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/prefs.h"
#include "session/trace.h"

namespace hangar::app {
namespace {

using Kind = ScriptCommand::Kind;

// The carriage return counts as a blank, so files with CRLF line ends parse the same.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The line up to a `#` that is not inside double quotes.
std::string_view WithoutComment(std::string_view line) {
  // In at 1 dump "A # B" # note the first # is kept and the second cuts. A quote left open
  // protects the rest of the line.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

// Takes the next blank-separated word off the front of `rest`.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  // With no blank left the search gives npos, and cutting `rest` there would throw; the minimum
  // makes the last word end at the end of the text.
  const size_t end = std::min(rest.find_first_of(kBlanks), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest = rest.substr(end);
  return word;
}

std::optional<double> ParseNumber(std::string_view word) {
  double value = 0;
  const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word has to be used up, so 1.5x is refused. from_chars also reads inf and nan, which
  // the last test turns away.
  if (word.empty() || fault != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// A word of the line for a message: at most kQuotedLength bytes, unprintable bytes and quotes
// escaped, so a bad line cannot flood the terminal or write control codes to it.
std::string Quoted(std::string_view text) {
  constexpr size_t kQuotedLength = 40;
  std::string quoted = "\"";
  for (size_t i = 0; i < text.size() && i < kQuotedLength; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '\\') {
      // Room for a backslash, x, two hex digits and the closing zero: a quote becomes \x22.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      quoted += escaped;
    } else {
      quoted += static_cast<char>(byte);
    }
  }
  if (text.size() > kQuotedLength) quoted += "...";
  return quoted + "\"";
}

// Reads one trimmed line. Each read shortens `rest_`, so an object serves for a single Parse call.
class LineParser {
 public:
  explicit LineParser(std::string_view rest) : rest_(rest) {}

  std::optional<std::string> Parse(ScriptCommand& command) {
    if (NextWord(rest_) != "at") return "expected \"at T <command>\"";
    const std::string_view timeWord = NextWord(rest_);
    const std::optional<double> time = ParseNumber(timeWord);
    if (!time || *time < 0) return "bad time " + Quoted(timeWord) + ": expected seconds, 0 or more";
    command.time = *time;

    const std::string_view verb = NextWord(rest_);
    if (verb == "press" || verb == "move" || verb == "tap") {
      command.kind = verb == "press" ? Kind::Press : verb == "move" ? Kind::Move : Kind::Tap;
      if (auto fault = Point(verb, "X Y", command.point)) return fault;
    } else if (verb == "release" || verb == "back") {
      command.kind = verb == "release" ? Kind::Release : Kind::Back;
    } else if (verb == "drag") {
      command.kind = Kind::Drag;
      if (auto fault = Point(verb, "X1 Y1", command.point)) return fault;
      if (auto fault = Point(verb, "X2 Y2", command.end)) return fault;
      const std::string_view word = NextWord(rest_);
      const std::optional<double> seconds = ParseNumber(word);
      if (!seconds || *seconds < 0) return "drag: bad seconds " + Quoted(word) + ": expected 0 or more";
      command.seconds = *seconds;
    } else if (verb == "dump") {
      command.kind = Kind::Dump;
      // The name takes the rest of the line, inner blanks included, so this branch returns before
      // the check for extra words; pref below does the same.
      return Name(command.name);
    } else if (verb == "pref") {
      command.kind = Kind::Pref;
      command.name = std::string(Trim(rest_));
      if (command.name.empty()) return "pref needs a key";
      if (!IsValidPrefKey(command.name)) return "bad preference key " + Quoted(command.name);
      return std::nullopt;
    } else if (verb.empty()) {
      return "expected a command after the time";
    } else {
      return "unknown command " + Quoted(verb) + " (press, move, release, tap, drag, back, dump, pref)";
    }
    if (const std::string_view extra = Trim(rest_); !extra.empty())
      return std::string(verb) + ": unexpected " + Quoted(extra) + " at the end";
    return std::nullopt;
  }

 private:
  std::optional<std::string> Point(std::string_view verb, std::string_view what, Vec2& out) {
    // x is read before y, and a missing word is told apart from a bad one: press 3 gives "press
    // needs X Y", while press 3 b gives a bad number "b".
    float* axes[] = {&out.x, &out.y};
    for (float* axis : axes) {
      const std::string_view word = NextWord(rest_);
      const std::optional<double> value = ParseNumber(word);
      if (word.empty()) return std::string(verb) + " needs " + std::string(what);
      // A world point is a pair of floats: a number beyond their range would become infinity.
      if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::string(verb) + ": bad number " + Quoted(word);
      *axis = static_cast<float>(*value);
    }
    return std::nullopt;
  }

  std::optional<std::string> Name(std::string& out) {
    const std::string_view name = Trim(rest_);
    if (name.empty()) return "dump needs an object name";
    if (name.front() != '"') {
      out = std::string(name);
      return std::nullopt;
    }
    if (name == "\"\"") return "dump: the quoted name is empty";
    // A lone quote is both the first and the last character, which the length test catches; the
    // search refuses a further quote between the outer two.
    if (name.size() < 3 || name.back() != '"' || name.substr(1, name.size() - 2).find('"') != std::string_view::npos)
      return "dump: a quoted name needs one closing quote at the end of the line";
    out = std::string(name.substr(1, name.size() - 2));
    return std::nullopt;
  }

  std::string_view rest_;
};

}  // namespace

std::variant<InputScript, ScriptError> ParseInputScript(std::string_view text) {
  InputScript script;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(WithoutComment(text.substr(0, end)));
    // The last line may have no newline: `end` is then the size, and cutting one past it would
    // throw.
    text = text.substr(std::min(end + 1, text.size()));
    // Counted before blank lines are skipped, so the number in a message matches the line in the
    // file.
    ++lineNumber;
    if (line.empty()) continue;

    ScriptCommand command;
    command.line = lineNumber;
    if (auto fault = LineParser(line).Parse(command)) return ScriptError{lineNumber, *fault};
    // Equal times are allowed, and such commands keep their order in the file.
    if (!script.empty() && command.time < script.back().time)
      return ScriptError{lineNumber, "time " + FormatNumber(command.time) + " is before the previous command's " +
                                         FormatNumber(script.back().time)};
    script.push_back(std::move(command));
  }
  return script;
}

std::variant<InputScript, std::string> LoadInputScript(const std::filesystem::path& file) {
  std::error_code fault;
  const std::filesystem::file_status status = std::filesystem::status(file, fault);
  if (!std::filesystem::exists(status)) return "script " + file.string() + ": no such file";
  if (std::filesystem::is_directory(status)) return "script " + file.string() + ": is a folder, not a file";
  // A device or a pipe may never end: only a plain file is read.
  if (!std::filesystem::is_regular_file(status)) return "script " + file.string() + ": is not a regular file";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "script " + file.string() + ": cannot be read";
  std::ostringstream text;
  // An empty file makes this set failbit on `text`, not on `in`, so it passes as a script with no
  // commands.
  text << in.rdbuf();
  if (in.bad()) return "script " + file.string() + ": cannot be read";
  auto parsed = ParseInputScript(text.str());
  if (auto* error = std::get_if<ScriptError>(&parsed))
    return "script " + file.string() + ":" + std::to_string(error->line) + ": " + error->message;
  return std::get<InputScript>(std::move(parsed));
}

}  // namespace hangar::app
