#include "platform/content_json.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace hangar::content {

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

// One step of the way from a file's root to a value: a key of an object or an index of a list.
// An object's keys so far are looked through one by one while they are few, and kept in a
// set once there are more. The steps are kept for reuse: a file opens thousands of objects.
struct Level {
  static constexpr size_t kFewKeys = 16;

  bool list = false;
  size_t next = 0;                  // list: the index of the next value
  std::string key;                  // object: the key of the value being read
  std::vector<std::string> few;
  std::set<std::string, std::less<>> many;

  void Open(bool isList) {
    list = isList;
    next = 0;
    key.clear();
    few.clear();
    many.clear();
  }
  // False when the object already has the key.
  bool AddKey(const std::string& name) {
    if (!many.empty()) return many.insert(name).second;
    if (std::find(few.begin(), few.end(), name) != few.end()) return false;
    if (few.size() < kFewKeys) {
      few.push_back(name);
    } else {
      many.insert(few.begin(), few.end());
      many.insert(name);
    }
    return true;
  }
};

// Builds the value of a file through the library's own builder, refusing what the format
// forbids before the builder sees it: nesting deeper than kMaxDepth and a key given twice in
// one object. Every duplicate key is recorded with its way from the root.
class CheckedBuilder {
 public:
  explicit CheckedBuilder(Json& root) : dom_(root, false) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& text) { return Value() && dom_.number_float(v, text); }
  bool string(Json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  bool start_object(size_t size) { return Enter(false) && dom_.start_object(size); }
  bool start_array(size_t size) { return Enter(true) && dom_.start_array(size); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool key(Json::string_t& key) {
    Level& level = levels_[depth_ - 1];
    level.key = key;
    if (!level.AddKey(key)) duplicates.push_back(Way());
    return dom_.key(key);
  }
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
  std::vector<std::vector<std::string>> duplicates;  // each: the way to the key given twice

 private:
  // A value starts: in a list, it takes the next index.
  bool Value() {
    if (depth_ > 0 && levels_[depth_ - 1].list) ++levels_[depth_ - 1].next;
    return true;
  }
  bool Enter(bool list) {
    Value();
    if (depth_ >= kMaxJsonDepth) {
      fault = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      tooDeep = true;
      return false;
    }
    if (depth_ == levels_.size()) levels_.emplace_back();
    levels_[depth_++].Open(list);
    return true;
  }
  // In a list, the value being read is the one before the next.
  std::vector<std::string> Way() const {
    std::vector<std::string> way;
    for (size_t i = 0; i < depth_; ++i)
      way.push_back(levels_[i].list ? "[" + std::to_string(levels_[i].next - 1) + "]" : levels_[i].key);
    return way;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<Level> levels_;   // the first depth_ are the way to the value being read
  size_t depth_ = 0;
};

// "line L, column C" of the byte at `offset`.
std::string LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const size_t line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  const size_t lineStart = before.rfind('\n');
  const size_t column = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A way from the root as errors name it: a scene's objects[i] by the object's name, the rest as the field.
ContentError AtWay(const std::string& file, const Json& root, const std::vector<std::string>& way,
                   std::string message) {
  ContentError error{file, "", "", std::move(message)};
  size_t first = 0;
  if (way.size() >= 2 && way[0] == "objects" && root.is_object() && root.contains("objects")) {
    error.object = "objects" + way[1];
    first = 2;
    const Json& objects = root["objects"];
    const size_t index = std::strtoul(way[1].c_str() + 1, nullptr, 10);
    if (objects.is_array() && index < objects.size() && objects[index].is_object()) {
      const auto name = objects[index].find("name");
      if (name != objects[index].end() && name->is_string() && !name->get<std::string>().empty())
        error.object = name->get<std::string>();
    }
  }
  for (size_t i = first; i < way.size(); ++i)
    error.field += (error.field.empty() || way[i].front() == '[' ? "" : ".") + way[i];
  return error;
}

}  // namespace

Json ReadJsonFile(const std::filesystem::path& file, std::vector<ContentError>& errors) {
  const auto refuse = [&](std::string message) {
    errors.push_back({file.string(), "", "", std::move(message)});
    return Json(Json::value_t::discarded);
  };
  // Only a regular file is read: a folder, a FIFO, a device or a link that leads nowhere is refused.
  std::error_code failure;
  const std::filesystem::file_status status = std::filesystem::status(file, failure);
  if (failure) return refuse("cannot read the file: " + failure.message());
  if (!std::filesystem::is_regular_file(status)) return refuse("not a regular file");
  const uintmax_t size = std::filesystem::file_size(file, failure);
  if (failure) return refuse("cannot read the file: " + failure.message());
  if (size > kMaxJsonFileSize)
    return refuse("the file has " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxJsonFileSize));

  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse("cannot read the file");
  std::string text(static_cast<size_t>(size), '\0');   // at most the size checked above
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<size_t>(in.gcount()));
  Json root;
  CheckedBuilder builder(root);
  Json::sax_parse(text, &builder);
  if (!builder.fault.empty()) {
    const bool placed = builder.tooDeep || builder.fault.find(" at line ") != std::string::npos;
    return refuse("invalid JSON: " + builder.fault + (placed ? "" : " at " + LineAndColumn(text, builder.faultAt)));
  }
  if (!builder.duplicates.empty()) {
    for (const auto& way : builder.duplicates)
      errors.push_back(AtWay(file.string(), root, way, "the key is given twice in one object"));
    return Json(Json::value_t::discarded);
  }
  return root;
}

void Reader::Error(std::string field, std::string message) {
  errors_->push_back({file_, object_, std::move(field), std::move(message)});
}

namespace {

// Writes `value` as JSON into `out` until `out` holds more than `limit` characters.
void Preview(const Json& value, size_t limit, std::string& out) {
  if (out.size() > limit) return;
  if (value.is_array() || value.is_object()) {
    out += value.is_array() ? '[' : '{';
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      if (value.is_object()) out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
      Preview(member, limit, out);
    }
    out += value.is_array() ? ']' : '}';
    return;
  }
  // A string is cut before it is written out whole.
  if (value.is_string() && value.get_ref<const std::string&>().size() > limit) {
    // Cut inside a character, the text is no longer UTF-8: the cut character is replaced.
    out += Json(value.get_ref<const std::string&>().substr(0, limit)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void Reader::TypeError(std::string_view field, std::string_view expected, const Json& found) {
  constexpr size_t kShown = 40;
  std::string text;
  Preview(found, kShown, text);
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  Error(std::string(field), "expected " + std::string(expected) + ", found " + text);
}

bool Reader::Keys(const Json& value, std::string_view field, std::initializer_list<std::string_view> allowed) {
  if (!value.is_object()) {
    TypeError(field, "an object", value);
    return false;
  }
  for (const auto& [key, member] : value.items()) {
    bool known = false;
    for (std::string_view name : allowed) known = known || key == name;
    if (!known) Error(Join(field, key), "unknown key");
  }
  return true;
}

const Json* Reader::Member(const Json& object, std::string_view key) {
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

bool Reader::Int(const Json& value, std::string_view field, int32_t& out) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  if (!value.is_number_integer()) {
    TypeError(field, "an integer", value);
    return false;
  }
  const bool inRange = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(kHigh)
                                                  : value.get<int64_t>() >= kLow && value.get<int64_t>() <= kHigh;
  if (!inRange) {
    Error(std::string(field), "integer out of the 32-bit range");
    return false;
  }
  out = static_cast<int32_t>(value.get<int64_t>());
  return true;
}

bool Reader::Float(const Json& value, std::string_view field, float& out) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (!value.is_number()) {
    TypeError(field, "a number", value);
    return false;
  }
  if (!(std::fabs(value.get<double>()) <= kLargest)) {
    Error(std::string(field), value.dump() + " is out of the float range");
    return false;
  }
  out = value.get<float>();
  return true;
}

bool Reader::NumberIn(const Json& value, std::string_view field, double low, double high, double& out) {
  if (!value.is_number()) {
    TypeError(field, "a number", value);
    return false;
  }
  const double read = value.get<double>();
  if (read < low || read > high) {
    std::ostringstream message;
    message << "expected a number from " << low << " to " << high << ", found " << value.dump();
    Error(std::string(field), message.str());
    return false;
  }
  out = read;
  return true;
}

bool Reader::FloatIn(const Json& value, std::string_view field, float low, float high, float& out) {
  double read = 0;
  if (!NumberIn(value, field, low, high, read)) return false;
  out = static_cast<float>(read);
  return true;
}

bool Reader::Bool(const Json& value, std::string_view field, bool& out) {
  if (!value.is_boolean()) {
    TypeError(field, "true or false", value);
    return false;
  }
  out = value.get<bool>();
  return true;
}

bool Reader::String(const Json& value, std::string_view field, std::string& out) {
  if (!value.is_string()) {
    TypeError(field, "a string", value);
    return false;
  }
  out = value.get<std::string>();
  return true;
}

bool Reader::StringList(const Json& value, std::string_view field, std::vector<std::string>& out) {
  bool ok = value.is_array();
  if (ok)
    for (const Json& item : value) ok = ok && item.is_string();
  if (!ok) {
    TypeError(field, "a list of strings", value);
    return false;
  }
  out.clear();
  for (const Json& item : value) out.push_back(item.get<std::string>());
  return true;
}

bool Reader::Numbers(const Json& value, std::string_view field, size_t least, size_t most, float* out, double low,
                     double high) {
  bool ok = value.is_array() && value.size() >= least && value.size() <= most;
  if (ok)
    for (const Json& item : value) ok = ok && item.is_number();
  std::string what = least == most ? std::to_string(least) + " numbers"
                                   : std::to_string(least) + " or " + std::to_string(most) + " numbers";
  if (!ok) {
    TypeError(field, what, value);
    return false;
  }
  bool inRange = true;
  for (const Json& item : value) inRange = inRange && item.get<double>() >= low && item.get<double>() <= high;
  if (!inRange) {
    const bool floatRange = high == std::numeric_limits<float>::max();
    std::ostringstream range;
    range << low << " to " << high;
    TypeError(field, what + (floatRange ? " in the float range" : " from " + range.str()), value);
    return false;
  }
  for (size_t i = 0; i < value.size(); ++i) out[i] = value[i].get<float>();
  return true;
}

bool Reader::ReadVec2(const Json& value, std::string_view field, Vec2& out) {
  float v[2];
  if (!Numbers(value, field, 2, 2, v)) return false;
  out = {v[0], v[1]};
  return true;
}

bool Reader::ReadVec3(const Json& value, std::string_view field, Vec3& out) {
  float v[3] = {0, 0, out.z};
  if (!Numbers(value, field, 2, 3, v)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool Reader::ReadColor(const Json& value, std::string_view field, Color& out) {
  float v[4];
  if (!Numbers(value, field, 4, 4, v, 0, 1)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace hangar::content
