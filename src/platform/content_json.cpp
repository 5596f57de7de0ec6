/*
 * Turns a JSON file into checked C++ values and gathers what is wrong on the way. ReadJsonFile
 * gives the document, or a discarded value that callers must test for before reading on. Reader
 * methods then take one value each with the field name to blame; on a mismatch they add an error
 * to the caller's shared list, return false and leave the output as it was, so defaults survive.
 * Each error carries the object set last through SetObject, so that call has to come before the
 * reads of an object.
 */
#include "platform/content_json.h"

#include <fstream>
#include <iterator>
#include <limits>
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

Json ReadJsonFile(const std::filesystem::path& file, std::vector<ContentError>& errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back({file.string(), "", "", "cannot read the file"});
    return Json(Json::value_t::discarded);
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...", or for a
    // number too large for a double "[json.exception.out_of_range.406] number overflow parsing '1e999'"
    std::string message = e.what();
    if (const size_t bracket = message.find("] "); bracket != std::string::npos) message.erase(0, bracket + 2);
    errors.push_back({file.string(), "", "", "invalid JSON: " + message});
    // Discarded rather than null, since null is a valid document and callers must tell the two
    // apart.
    return Json(Json::value_t::discarded);
  }
}

void Reader::Error(std::string field, std::string message) {
  errors_->push_back({file_, object_, std::move(field), std::move(message)});
}

void Reader::TypeError(std::string_view field, std::string_view expected, const Json& found) {
  constexpr size_t kShown = 40;
  std::string text = found.dump();
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  Error(std::string(field), "expected " + std::string(expected) + ", found " + text);
}

// False means only that the value is no object. Unknown keys are reported but still give true, so
// the caller goes on to check the keys it does know.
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

// Null means the key is absent. A key written with the value null gives a pointer, and the typed
// reader then reports it. The pointer leads into the parsed document and lasts only as long as
// that does.
const Json* Reader::Member(const Json& object, std::string_view key) {
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

bool Reader::Int(const Json& value, std::string_view field, int32_t& out) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  // Goes by how the number is written: 2.0 is held as a floating-point value and refused.
  if (!value.is_number_integer()) {
    TypeError(field, "an integer", value);
    return false;
  }
  // Each value is compared in the type it is held in. Read as int64_t, 18446744073709551615 would
  // turn into -1 and pass; as uint64_t it exceeds 2147483647 and is refused.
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
  if (!value.is_number()) {
    TypeError(field, "a number", value);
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
    // A stream prints the bounds briefly, as 0 and 1, where std::to_string would give 0.000000 and
    // 1.000000.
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

// The whole list is checked before `out` is cleared, so a bad item costs nothing already there. An
// empty list is valid and empties `out`.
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

// `out` needs room for `most` floats. Only as many as the list holds are written, so the caller's
// values stay in the rest.
bool Reader::Numbers(const Json& value, std::string_view field, size_t least, size_t most, float* out) {
  bool ok = value.is_array() && value.size() >= least && value.size() <= most;
  if (ok)
    for (const Json& item : value) ok = ok && item.is_number();
  if (!ok) {
    TypeError(field,
              least == most ? std::to_string(least) + " numbers"
                            : std::to_string(least) + " or " + std::to_string(most) + " numbers",
              value);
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
  // The third slot starts with the current z, which survives when two numbers are given: a scale
  // of 1, 1, 1 read from [2, 2] becomes 2, 2, 1.
  float v[3] = {0, 0, out.z};
  if (!Numbers(value, field, 2, 3, v)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool Reader::ReadColor(const Json& value, std::string_view field, Color& out) {
  float v[4];
  if (!Numbers(value, field, 4, 4, v)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace hangar::content
