/*
 * Reads a JSON file into a Document and converts its values into checked C++ values, collecting
 * faults as ContentErrors. ReadJsonFile refuses anything but a regular file of limited size and
 * lets ReadTree build the tree; only when that fails does the JSON library go over the text again,
 * to word the error. The Reader's conversions test the kind of a value, and for numbers the range,
 * before they write. When one returns false it has added an error and left its output as it was.
 */
#include "platform/content_json.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace hangar::content {

// Join("sprite", "color") gives "sprite.color"; at the root the prefix is empty and the key stands
// alone, without a leading dot.
std::string Join(std::string_view prefix, std::string_view key) {
  if (prefix.empty()) return std::string(key);
  std::string joined(prefix);
  joined += '.';
  joined += key;
  return joined;
}

std::string Indexed(std::string_view prefix, size_t index) {
  return std::string(prefix) + "[" + std::to_string(index) + "]";
}

namespace {

using Json = nlohmann::ordered_json;

// Finds where a text that is no document stops being JSON, through the JSON library, whose
// words the error gives: it builds nothing, and stops as well at nesting deeper than kMaxJsonDepth.
class FaultFinder {
 public:
  // The callbacks for plain values return true to let the parser go on; a false, as from Enter or
  // parse_error, ends the parse.
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
  bool string(Json::string_t&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(size_t) { return Enter(); }
  bool start_array(size_t) { return Enter(); }
  bool end_object() {
    --depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool key(Json::string_t&) { return true; }
  // The parser also calls this for a number too large for a double. That message names no line, so
  // the position is kept for ReadJsonFile to add one.
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    fault = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    if (const size_t bracket = fault.find("] "); bracket != std::string::npos) fault.erase(0, bracket + 2);
    faultAt = position;
    return false;
  }

  std::string fault;     // empty when the text is sound JSON within the limits
  size_t faultAt = 0;    // the byte after the fault, when the parser knows it
  bool tooDeep = false;

 private:
  // The parser does not call parse_error when a callback stops it, so the fault is worded here.
  // With kMaxJsonDepth levels open, the next bracket is refused.
  bool Enter() {
    if (depth_ >= kMaxJsonDepth) {
      fault = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      tooDeep = true;
      return false;
    }
    ++depth_;
    return true;
  }
  size_t depth_ = 0;
};

// "line L, column C" of the byte at `offset`.
std::string LineAndColumn(std::string_view text, size_t offset) {
  // A position past the end is treated as the end, which keeps the count within the text.
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const size_t line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  const size_t lineStart = before.rfind('\n');
  const size_t column = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The last member with this key: what the value of a key given twice is taken to be.
const Value* LastMember(const Value& object, std::string_view key) {
  const Value* found = nullptr;
  if (object.IsObject())
    for (const Value& member : object)
      if (member.key() == key) found = &member;
  return found;
}

// A way from the root as errors name it: a scene's objects[i] by the object's name, the rest as the field.
ContentError AtWay(const std::string& file, const Value& root, const std::vector<std::string>& way,
                   std::string message) {
  ContentError error{file, "", "", std::move(message)};
  size_t first = 0;
  // Only a way that goes into an element of the root's "objects" gets an object name; any other
  // way ends up whole in the field.
  const Value* objects = way.size() >= 2 && way[0] == "objects" ? LastMember(root, "objects") : nullptr;
  if (objects) {
    error.object = "objects" + way[1];
    first = 2;
    // Skips the opening bracket, and strtoul stops at the closing one: "[2]" gives 2.
    const size_t index = std::strtoul(way[1].c_str() + 1, nullptr, 10);
    if (objects->IsList() && index < objects->size()) {
      const Value* name = LastMember((*objects)[index], "name");
      // Without a usable name the error keeps the position, as in "objects[2]".
      if (name && name->IsString() && !name->text().empty()) error.object = std::string(name->text());
    }
  }
  // Indices join without a dot and keys with one: "path", "points", "[1]" becomes
  // "path.points[1]".
  for (size_t i = first; i < way.size(); ++i)
    error.field += (error.field.empty() || way[i].front() == '[' ? "" : ".") + way[i];
  return error;
}

}  // namespace

std::optional<Document> ReadJsonFile(const std::filesystem::path& file, std::vector<ContentError>& errors) {
  // Adds the error and returns the empty result in one go, so each check below can simply return
  // it.
  const auto refuse = [&](std::string message) {
    errors.push_back({file.string(), "", "", std::move(message)});
    return std::nullopt;
  };
  // Only a regular file is read: a folder, a FIFO, a device or a link that leads nowhere is refused.
  std::error_code failure;
  // Follows links, so a link to a regular file is read like the file itself.
  const std::filesystem::file_status status = std::filesystem::status(file, failure);
  if (failure) return refuse("cannot read the file: " + failure.message());
  if (!std::filesystem::is_regular_file(status)) return refuse("not a regular file");
  // Checked before the buffer is allocated, so the limit also bounds the memory taken for the
  // text.
  const uintmax_t size = std::filesystem::file_size(file, failure);
  if (failure) return refuse("cannot read the file: " + failure.message());
  if (size > kMaxJsonFileSize)
    return refuse("the file has " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxJsonFileSize));

  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse("cannot read the file");
  std::vector<char> text(static_cast<size_t>(size));   // at most the size checked above
  in.read(text.data(), static_cast<std::streamsize>(size));
  // The file may have become shorter since its size was taken; only the bytes really read are
  // parsed.
  text.resize(static_cast<size_t>(in.gcount()));
  Document document;
  TreeFault fault;
  // The text is moved into the document and is read back from there when the parse fails.
  if (!ReadTree(std::move(text), kMaxJsonDepth, document, fault)) {
    // What is wrong, in the words of the JSON library.
    const std::string_view read = document.text();
    FaultFinder finder;
    Json::sax_parse(read.begin(), read.end(), &finder);
    // The library may accept what ReadTree refused; then ReadTree's own position is all there is
    // to report.
    if (finder.fault.empty()) return refuse("invalid JSON at " + LineAndColumn(read, fault.at));
    // Syntax errors from the library already name their line, and for nesting that is too deep no
    // position was recorded. Only the remaining messages get one added.
    const bool placed = finder.tooDeep || finder.fault.find(" at line ") != std::string::npos;
    return refuse("invalid JSON: " + finder.fault + (placed ? "" : " at " + LineAndColumn(read, finder.faultAt)));
  }
  // The tree was built, but with a key given twice it is unclear which value was meant, so the
  // file is refused with one error for each such key.
  if (!fault.duplicates.empty()) {
    for (const auto& way : fault.duplicates)
      errors.push_back(AtWay(file.string(), document.root(), way, "the key is given twice in one object"));
    return std::nullopt;
  }
  return document;
}

std::string NumberText(double number) { return Json(number).dump(); }

// Integers are written from their own kind and not through double, which would lose digits above
// 2^53. Unsigned has its own case because its upper half does not fit a signed 64-bit integer.
std::string NumberText(const Value& number) {
  switch (number.kind()) {
    case Value::Kind::Unsigned: return Json(number.unsignedNumber()).dump();
    case Value::Kind::Integer: return Json(number.integer()).dump();
    default: return NumberText(number.number());
  }
}

void Reader::Error(std::string field, std::string message) {
  errors_->push_back({file_, object_, std::move(field), std::move(message)});
}

namespace {

// A string as JSON writes it, quoted and escaped; bytes that are no UTF-8 are replaced.
std::string Quoted(std::string_view text) {
  // One line, with non-ASCII characters left as they are. Without the replace handler, dump throws
  // on bytes that are not UTF-8, and reporting an error would itself fail.
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes `value` as JSON into `out` until `out` holds more than `limit` characters.
void Preview(const Value& value, size_t limit, std::string& out) {
  // The limit is tested before each piece, not within one, so `out` can end up longer than the
  // limit. That excess is how TypeError knows that something was cut.
  if (out.size() > limit) return;
  switch (value.kind()) {
    case Value::Kind::List:
    case Value::Kind::Object: {
      out += value.IsList() ? '[' : '{';
      bool first = true;
      for (const Value& member : value) {
        // Leaves without the closing bracket, since the caller cuts the text anyway.
        if (out.size() > limit) return;
        if (!first) out += ',';
        first = false;
        if (value.IsObject()) out += Quoted(member.key()) + ':';
        Preview(member, limit, out);
      }
      out += value.IsList() ? ']' : '}';
      return;
    }
    // A string is cut before it is written out whole; cut inside a character, the cut character is replaced.
    case Value::Kind::String: out += Quoted(value.text().size() > limit ? value.text().substr(0, limit) : value.text()); return;
    case Value::Kind::Null: out += "null"; return;
    case Value::Kind::Bool: out += value.boolean() ? "true" : "false"; return;
    default: out += NumberText(value); return;
  }
}

// "2 numbers", "2 or 3 numbers".
std::string NumbersWanted(size_t least, size_t most) {
  return least == most ? std::to_string(least) + " numbers"
                       : std::to_string(least) + " or " + std::to_string(most) + " numbers";
}

}  // namespace

void Reader::TypeError(std::string_view field, std::string_view expected, const Value& found) {
  constexpr size_t kShown = 40;
  std::string text;
  Preview(found, kShown, text);
  // A string of 100 letters is cut to 40 in Preview and gains two quotes, which makes 42; that is
  // over 40, so the first 40 characters are shown, followed by "...".
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  Error(std::string(field), "expected " + std::string(expected) + ", found " + text);
}

// False only when the value is no object. Unknown keys are reported one by one and still give
// true, so the caller can go on to check the known ones.
bool Reader::Keys(const Value& value, std::string_view field, std::initializer_list<std::string_view> allowed) {
  if (!value.IsObject()) {
    TypeError(field, "an object", value);
    return false;
  }
  for (const Value& member : value) {
    bool known = false;
    for (std::string_view name : allowed) known = known || member.key() == name;
    if (!known) Error(Join(field, member.key()), "unknown key");
  }
  return true;
}

const Value* Reader::Member(const Value& object, std::string_view key) { return object.Find(key); }

bool Reader::Int(const Value& value, std::string_view field, int32_t& out) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  if (!value.IsInteger()) {
    TypeError(field, "an integer", value);
    return false;
  }
  // Unsigned numbers are compared as unsigned, so a huge one cannot pass by wrapping to a
  // negative. 2147483647 and -2147483648 are accepted, 2147483648 is not.
  const bool inRange = value.IsUnsigned() ? value.unsignedNumber() <= static_cast<uint64_t>(kHigh)
                                          : value.integer() >= kLow && value.integer() <= kHigh;
  if (!inRange) {
    Error(std::string(field), "integer out of the 32-bit range");
    return false;
  }
  out = static_cast<int32_t>(value.integer());
  return true;
}

bool Reader::Float(const Value& value, std::string_view field, float& out) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (!value.IsNumber()) {
    TypeError(field, "a number", value);
    return false;
  }
  // Compared as double, before narrowing: 1e39 is refused, as the largest float is about 3.4e38.
  // The negated form also refuses NaN, for which each comparison is false.
  if (!(std::fabs(value.number()) <= kLargest)) {
    Error(std::string(field), NumberText(value) + " is out of the float range");
    return false;
  }
  out = value.AsFloat();
  return true;
}

// Both limits are allowed values.
bool Reader::NumberIn(const Value& value, std::string_view field, double low, double high, double& out) {
  if (!value.IsNumber()) {
    TypeError(field, "a number", value);
    return false;
  }
  const double read = value.number();
  if (read < low || read > high) {
    // A stream writes limits briefly, "0.5" where std::to_string would give "0.500000".
    std::ostringstream message;
    message << "expected a number from " << low << " to " << high << ", found " << NumberText(value);
    Error(std::string(field), message.str());
    return false;
  }
  out = read;
  return true;
}

// The check is made in double, so a number just above `high` is refused before rounding to float
// could bring it down to the limit.
bool Reader::FloatIn(const Value& value, std::string_view field, float low, float high, float& out) {
  double read = 0;
  if (!NumberIn(value, field, low, high, read)) return false;
  out = static_cast<float>(read);
  return true;
}

bool Reader::Bool(const Value& value, std::string_view field, bool& out) {
  if (!value.IsBool()) {
    TypeError(field, "true or false", value);
    return false;
  }
  out = value.boolean();
  return true;
}

bool Reader::String(const Value& value, std::string_view field, std::string& out) {
  if (!value.IsString()) {
    TypeError(field, "a string", value);
    return false;
  }
  out = value.text();
  return true;
}

bool Reader::StringList(const Value& value, std::string_view field, std::vector<std::string>& out) {
  bool ok = value.IsList();
  if (ok)
    for (const Value& item : value) ok = ok && item.IsString();
  if (!ok) {
    TypeError(field, "a list of strings", value);
    return false;
  }
  // Reached only once each item is known to be a string, so a bad list never leaves `out` half
  // filled.
  out.clear();
  for (const Value& item : value) out.emplace_back(item.text());
  return true;
}

// `out` needs room for `most` floats, but only as many as the list holds are written; the caller
// presets the rest.
bool Reader::Numbers(const Value& value, std::string_view field, size_t least, size_t most, float* out, double low,
                     double high) {
  bool ok = value.IsList() && value.size() >= least && value.size() <= most;
  if (ok)
    for (const Value& item : value) ok = ok && item.IsNumber();
  if (!ok) {
    TypeError(field, NumbersWanted(least, most), value);
    return false;
  }
  bool inRange = true;
  // A separate pass after the kind check, so that a wrong count or kind and a number out of range
  // get different messages.
  for (const Value& item : value) inRange = inRange && item.number() >= low && item.number() <= high;
  if (!inRange) {
    // With the float maximum as upper limit the message says "in the float range" instead of
    // printing the huge bounds; a colour gets "4 numbers from 0 to 1".
    const bool floatRange = high == std::numeric_limits<float>::max();
    std::ostringstream range;
    range << low << " to " << high;
    TypeError(field, NumbersWanted(least, most) + (floatRange ? " in the float range" : " from " + range.str()), value);
    return false;
  }
  for (const Value& item : value) *out++ = item.AsFloat();
  return true;
}

bool Reader::ReadVec2(const Value& value, std::string_view field, Vec2& out) {
  float v[2];
  if (!Numbers(value, field, 2, 2, v)) return false;
  out = {v[0], v[1]};
  return true;
}

bool Reader::ReadVec3(const Value& value, std::string_view field, Vec3& out) {
  // The third number is optional and starts as the present z: [3, 4] read into a vector with z 7
  // gives (3, 4, 7).
  float v[3] = {0, 0, out.z};
  if (!Numbers(value, field, 2, 3, v)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool Reader::ReadColor(const Value& value, std::string_view field, Color& out) {
  // All four numbers are required, alpha included, and each must lie within 0 to 1.
  float v[4];
  if (!Numbers(value, field, 4, 4, v, 0, 1)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace hangar::content
