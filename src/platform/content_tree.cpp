#include "platform/content_tree.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace hangar::content {

double Value::number() const {
  switch (kind_) {
    case Kind::Unsigned: return static_cast<double>(number_.whole);
    case Kind::Integer: return static_cast<double>(number_.signedWhole);
    default: return number_.real;
  }
}

float Value::AsFloat() const {
  switch (kind_) {
    case Kind::Unsigned: return static_cast<float>(number_.whole);
    case Kind::Integer: return static_cast<float>(number_.signedWhole);
    default: return static_cast<float>(number_.real);
  }
}

const Value& Value::operator[](size_t index) const {
  Iterator at = begin();
  for (size_t i = 0; i < index; ++i) ++at;
  return *at;
}

const Value* Value::Find(std::string_view name) const {
  if (!IsObject()) return nullptr;
  for (const Value& member : *this)
    if (member.key() == name) return &member;
  return nullptr;
}

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kExactWhole = uint64_t{1} << 53;  // whole numbers up to here are exact in a double

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The keys of one open object so far: looked through one by one while they are few, kept in a set past that.
struct OpenObject {
  static constexpr size_t kFewKeys = 16;
  std::vector<std::string_view> few;
  std::unordered_set<std::string_view> many;

  void Clear() {
    few.clear();
    many.clear();
  }
  // False when the object already has the key.
  bool Add(std::string_view key) {
    if (!many.empty()) return many.insert(key).second;
    if (std::find(few.begin(), few.end(), key) != few.end()) return false;
    if (few.size() < kFewKeys) {
      few.push_back(key);
    } else {
      many.insert(few.begin(), few.end());
      many.insert(key);
    }
    return true;
  }
};

// One level of the way from the root to the value being read.
struct Step {
  bool list = false;
  size_t index = 0;      // list: the value being read
  std::string_view key;  // object: the key of the value being read
};

}  // namespace

// Reads the text by recursive descent, one value at a time in file order into the document's block.
// The grammar and the values are JSON's as the content's JSON library reads them; numbers it reads
// exactly by itself when that is quick (a whole number, or few digits and a small exponent), the
// rest through that library, so that every number has the same value either way.
class TreeReader {
 public:
  TreeReader(Document& document, size_t maxDepth, TreeFault& fault)
      : doc_(document), at_(document.text_.data()), end_(at_ + document.text_.size()), maxDepth_(maxDepth),
        fault_(fault) {}

  bool Read() {
    // A byte order mark may open the text.
    if (at_ != end_ && static_cast<unsigned char>(*at_) == 0xEF) {
      if (end_ - at_ < 3 || static_cast<unsigned char>(at_[1]) != 0xBB || static_cast<unsigned char>(at_[2]) != 0xBF)
        return Stop();
      at_ += 3;
    }
    if (!ReadValue(0)) return Stop();
    SkipSpace();
    // A NUL byte ends the text, as it does for the JSON library.
    if (at_ != end_ && *at_ != '\0') return Stop();
    return true;
  }

 private:
  bool Stop() {
    fault_.at = static_cast<size_t>(at_ - doc_.text_.data());
    fault_.duplicates.clear();
    return false;
  }

  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  // A new value at the end of the block; its index, as the block may move while it grows.
  size_t Add(Value::Kind kind) {
    doc_.values_.emplace_back();
    Value& value = doc_.values_.back();
    value.kind_ = kind;
    value.key_ = key_.data();
    value.keySize_ = static_cast<uint32_t>(key_.size());
    key_ = {};
    return doc_.values_.size() - 1;
  }

  bool ReadValue(size_t depth) {
    SkipSpace();
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return ReadObject(depth + 1);
      case '[': return ReadList(depth + 1);
      case '"': {
        const size_t index = Add(Value::Kind::String);
        std::string_view text;
        if (!ReadString(text)) return false;
        doc_.values_[index].text_ = text.data();
        doc_.values_[index].count_ = static_cast<uint32_t>(text.size());
        return true;
      }
      case 't': return ReadWord("true", Value::Kind::Bool, true);
      case 'f': return ReadWord("false", Value::Kind::Bool, false);
      case 'n': return ReadWord("null", Value::Kind::Null, false);
      default: return ReadNumber();
    }
  }

  bool ReadWord(std::string_view word, Value::Kind kind, bool truth) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    doc_.values_[Add(kind)].bool_ = truth;
    return true;
  }

  // Opens a list or an object at `depth`, the root's being 1.
  bool Open(size_t depth, bool list, size_t& index) {
    if (depth > maxDepth_) return false;
    index = Add(list ? Value::Kind::List : Value::Kind::Object);
    ++at_;
    if (steps_.size() < depth) steps_.resize(depth);
    steps_[depth - 1] = {list, 0, {}};
    if (!list) {
      if (objects_.size() < depth) objects_.resize(depth);
      objects_[depth - 1].Clear();
    }
    return true;
  }

  void Close(size_t index, uint32_t members) {
    ++at_;
    Value& value = doc_.values_[index];
    value.count_ = members;
    value.descendants_ = static_cast<uint32_t>(doc_.values_.size() - index - 1);
  }

  bool ReadList(size_t depth) {
    size_t index = 0;
    if (!Open(depth, true, index)) return false;
    SkipSpace();
    uint32_t members = 0;
    if (at_ != end_ && *at_ == ']') {
      Close(index, members);
      return true;
    }
    while (true) {
      steps_[depth - 1].index = members++;
      if (!ReadValue(depth)) return false;
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == ']') break;
      if (*at_ != ',') return false;
      ++at_;
    }
    Close(index, members);
    return true;
  }

  bool ReadObject(size_t depth) {
    size_t index = 0;
    if (!Open(depth, false, index)) return false;
    SkipSpace();
    uint32_t members = 0;
    if (at_ != end_ && *at_ == '}') {
      Close(index, members);
      return true;
    }
    while (true) {
      SkipSpace();
      std::string_view key;
      if (at_ == end_ || *at_ != '"' || !ReadString(key)) return false;
      steps_[depth - 1].key = key;
      if (!objects_[depth - 1].Add(key)) fault_.duplicates.push_back(Way(depth));
      SkipSpace();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      key_ = key;
      ++members;
      if (!ReadValue(depth)) return false;
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == '}') break;
      if (*at_ != ',') return false;
      ++at_;
    }
    Close(index, members);
    return true;
  }

  std::vector<std::string> Way(size_t depth) const {
    std::vector<std::string> way;
    for (size_t i = 0; i < depth; ++i)
      way.push_back(steps_[i].list ? "[" + std::to_string(steps_[i].index) + "]" : std::string(steps_[i].key));
    return way;
  }

  // From the opening quote to past the closing one. Control characters must be escaped, and
  // the text must be UTF-8 with no overlong forms, surrogates or code points past U+10FFFF.
  bool ReadString(std::string_view& out) {
    const char* start = ++at_;
    std::string* unescaped = nullptr;
    while (true) {
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') break;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!unescaped) unescaped = &doc_.unescaped_.emplace_back(start, at_);
        if (!ReadEscape(*unescaped)) return false;
        continue;
      }
      const char* from = at_;
      if (c < 0x80) {
        ++at_;
      } else if (!SkipUtf8(c)) {
        return false;
      }
      if (unescaped) unescaped->append(from, at_);
    }
    out = unescaped ? std::string_view(*unescaped) : std::string_view(start, static_cast<size_t>(at_ - start));
    ++at_;
    return true;
  }

  // One character of two to four bytes, from its lead byte `lead` at at_.
  bool SkipUtf8(unsigned char lead) {
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (static_cast<size_t>(end_ - at_) < length) return false;
    for (size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(at_[i]);
      if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return false;
    }
    at_ += length;
    return true;
  }

  bool ReadHex4(uint32_t& code) {
    if (end_ - at_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(at_[i]);
      if (digit < 0) return false;
      code = code * 16 + static_cast<uint32_t>(digit);
    }
    at_ += 4;
    return true;
  }

  // A backslash and what it stands for; \u escapes of surrogates must come in pairs.
  bool ReadEscape(std::string& out) {
    if (++at_ == end_) return false;
    const char c = *at_++;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    uint32_t code = 0;
    if (!ReadHex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
      at_ += 2;
      if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(code, out);
    return true;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool ReadNumber() {
    const char* start = at_;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    if (at_ == end_ || !IsDigit(*at_)) return false;
    uint64_t whole = 0;
    bool overflow = false;  // the digits do not fit 64 bits
    int digits = 0;         // significant digits, from the first that is not 0
    int exponent = 0;       // of ten, on `whole`
    const auto take = [&](char c) {
      if (digits == 0 && c == '0') return;
      ++digits;
      const auto digit = static_cast<uint64_t>(c - '0');
      if (whole > (std::numeric_limits<uint64_t>::max() - digit) / 10) overflow = true;
      if (!overflow) whole = whole * 10 + digit;
    };
    if (*at_ == '0') {
      ++at_;
    } else {
      while (at_ != end_ && IsDigit(*at_)) take(*at_++);
    }
    bool real = false;
    if (at_ != end_ && *at_ == '.') {
      real = true;
      if (++at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) {
        take(*at_++);
        --exponent;
      }
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      real = true;
      if (++at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      const bool down = at_[-1] == '-';
      int written = 0;
      while (at_ != end_ && IsDigit(*at_)) written = std::min(written * 10 + (*at_++ - '0'), 100000);
      exponent += down ? -written : written;
    }
    Value& value = doc_.values_[Add(Value::Kind::Float)];  // the last value added while reading it
    if (!real && !overflow && !negative) {
      value.kind_ = Value::Kind::Unsigned;
      value.number_.whole = whole;
      return true;
    }
    if (!real && !overflow && whole <= uint64_t{1} << 63) {
      value.kind_ = Value::Kind::Integer;
      value.number_.signedWhole = whole == 0 ? 0 : static_cast<int64_t>(0 - whole);
      return true;
    }
    // One multiplication or division of exact doubles is rounded once, as reading the digits must be.
    if (!overflow && whole <= kExactWhole && (whole == 0 || (exponent >= -22 && exponent <= 22))) {
      double magnitude = static_cast<double>(whole);
      if (whole != 0 && exponent < 0) magnitude /= kExactPowers[-exponent];
      if (whole != 0 && exponent > 0) magnitude *= kExactPowers[exponent];
      value.number_.real = negative ? -magnitude : magnitude;
      return true;
    }
    const auto read = nlohmann::json::parse(start, at_, nullptr, false);
    if (!read.is_number_float()) return false;  // past the range of a double
    value.number_.real = read.get<double>();
    return true;
  }

  Document& doc_;
  const char* at_;
  const char* end_;
  size_t maxDepth_;
  TreeFault& fault_;
  std::string_view key_;            // the key of the next value added, in an object
  std::vector<Step> steps_;         // the first `depth` are the way to the value being read
  std::vector<OpenObject> objects_;  // by depth, the keys of the open objects
};

bool ReadTree(std::vector<char> text, size_t maxDepth, Document& document, TreeFault& fault) {
  document = Document();
  document.text_ = std::move(text);
  // About one value in every few bytes of content.
  document.values_.reserve(document.text_.size() / 4 + 1);
  return TreeReader(document, maxDepth, fault).Read();
}

}  // namespace hangar::content
