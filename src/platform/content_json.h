#pragma once
// Checked reading of JSON values for the content loader: each reader either
// stores the value or records one ContentError naming the field, never both.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content.h"
#include "platform/content_tree.h"
#include "platform/math.h"

namespace hangar::content {

// Limits of every content file (docs/content-format.md).
inline constexpr size_t kMaxJsonDepth = 32;                  // levels of nested objects and lists
inline constexpr uintmax_t kMaxJsonFileSize = 4u << 20;      // bytes

// "sprite" + "color" -> "sprite.color"; "" + "name" -> "name".
std::string Join(std::string_view prefix, std::string_view key);
std::string Indexed(std::string_view prefix, size_t index);  // "path" + 2 -> "path[2]"

// Reads a whole file and parses it; on failure records the error (with the line
// and column of bad JSON) and returns nothing. Refused as well: what is not a
// regular file, a file larger than kMaxJsonFileSize, nesting deeper than
// kMaxJsonDepth, and a key given twice in one object (each one reported).
// Objects keep their keys in file order: art frames are numbered in that order.
std::optional<Document> ReadJsonFile(const std::filesystem::path& file, std::vector<ContentError>& errors);

// A number as JSON writes it ("1e+39", "0.5", "3").
std::string NumberText(const Value& number);
std::string NumberText(double number);

class Reader {
 public:
  Reader(std::string file, std::vector<ContentError>& errors) : file_(std::move(file)), errors_(&errors) {}

  // The object that following errors belong to ("" for none).
  void SetObject(std::string object) { object_ = std::move(object); }
  void Error(std::string field, std::string message);
  // "expected <what>, found <the value as written, shortened to a few dozen characters>"
  void TypeError(std::string_view field, std::string_view expected, const Value& found);
  size_t errorCount() const { return errors_->size(); }
  const std::string& file() const { return file_; }

  // True when `value` is a JSON object; reports every key outside `allowed`.
  bool Keys(const Value& value, std::string_view field, std::initializer_list<std::string_view> allowed);
  static const Value* Member(const Value& object, std::string_view key);

  bool Int(const Value& value, std::string_view field, int32_t& out);
  // A number in the float range.
  bool Float(const Value& value, std::string_view field, float& out);
  bool Bool(const Value& value, std::string_view field, bool& out);
  bool String(const Value& value, std::string_view field, std::string& out);
  bool StringList(const Value& value, std::string_view field, std::vector<std::string>& out);
  // Vectors of numbers in the float range; a colour's are from 0 to 1.
  bool ReadVec2(const Value& value, std::string_view field, Vec2& out);
  bool ReadVec3(const Value& value, std::string_view field, Vec3& out);  // 2 numbers keep out.z
  bool ReadColor(const Value& value, std::string_view field, Color& out);
  // A number in [low, high]; used for fractions, sizes, rates and durations.
  bool NumberIn(const Value& value, std::string_view field, double low, double high, double& out);
  bool FloatIn(const Value& value, std::string_view field, float low, float high, float& out);

 private:
  bool Numbers(const Value& value, std::string_view field, size_t least, size_t most, float* out,
               double low = -std::numeric_limits<float>::max(), double high = std::numeric_limits<float>::max());
  std::string file_;
  std::string object_;
  std::vector<ContentError>* errors_;
};

}  // namespace hangar::content
