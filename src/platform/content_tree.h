#pragma once
// A content file's JSON as a tree of values, read in one pass over the text
// into one block: a value is followed by its members (keys in file order), so
// walking the tree walks the block forwards. Strings point into the file's
// text, or, when they hold escapes, at their unescaped copy.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace hangar::content {

class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Unsigned, Integer, Float, String, List, Object };

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  // A number written without a fraction or an exponent that fits 64 bits: Unsigned when it has no minus sign.
  bool IsInteger() const { return kind_ == Kind::Unsigned || kind_ == Kind::Integer; }
  bool IsUnsigned() const { return kind_ == Kind::Unsigned; }
  bool IsNumber() const { return IsInteger() || kind_ == Kind::Float; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsList() const { return kind_ == Kind::List; }
  bool IsObject() const { return kind_ == Kind::Object; }

  bool boolean() const { return bool_; }
  uint64_t unsignedNumber() const { return number_.whole; }
  int64_t integer() const { return kind_ == Kind::Float ? static_cast<int64_t>(number_.real) : number_.signedWhole; }
  // Any number, converted from the kind it was read as.
  double number() const;
  float AsFloat() const;
  std::string_view text() const { return {text_, count_}; }  // a string, unescaped
  std::string_view key() const { return {key_, keySize_}; }  // a member of an object: its key

  // A list's values or an object's members, in file order.
  class Iterator {
   public:
    explicit Iterator(const Value* at) : at_(at) {}
    const Value& operator*() const { return *at_; }
    const Value* operator->() const { return at_; }
    Iterator& operator++() {
      at_ = at_->Next();
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const Value* at_;
  };
  size_t size() const { return IsList() || IsObject() ? count_ : 0; }
  bool empty() const { return size() == 0; }
  Iterator begin() const { return Iterator(this + 1); }
  Iterator end() const { return Iterator(Next()); }
  // The value at `index` of a list (walked to from the first).
  const Value& operator[](size_t index) const;
  // The first member of an object with this key; null when there is none.
  const Value* Find(std::string_view key) const;

 private:
  friend class TreeReader;
  // The value after this one and all its members.
  const Value* Next() const { return this + 1 + (IsList() || IsObject() ? descendants_ : 0); }

  const char* key_ = nullptr;
  uint32_t keySize_ = 0;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  uint32_t count_ = 0;        // a string: its bytes; a list or an object: its members
  uint32_t descendants_ = 0;  // a list or an object: every value inside it
  union {
    uint64_t whole = 0;
    int64_t signedWhole;
    double real;
  } number_;
  const char* text_ = nullptr;
};

// What reading a text found beyond its values.
struct TreeFault {
  size_t at = 0;  // a text that is no document: the byte where reading stopped
  // The ways from the root to each key given again in one object: keys, and list indices as "[i]".
  std::vector<std::vector<std::string>> duplicates;
};

// A file's values: the root and everything it holds.
class Document {
 public:
  const Value& root() const { return values_.front(); }
  std::string_view text() const { return {text_.data(), text_.size()}; }  // the file as read

 private:
  friend class TreeReader;
  friend bool ReadTree(std::vector<char> text, size_t maxDepth, Document& document, TreeFault& fault);
  std::vector<char> text_;
  std::deque<std::string> unescaped_;  // the strings that held escapes; a deque keeps them in place
  std::vector<Value> values_;
};

// Reads the text into `document`. False when it is no JSON or nests deeper
// than `maxDepth` levels (`fault.at` says where reading stopped); true
// otherwise, with every key given again in its object in `fault.duplicates`.
bool ReadTree(std::vector<char> text, size_t maxDepth, Document& document, TreeFault& fault);

}  // namespace hangar::content
