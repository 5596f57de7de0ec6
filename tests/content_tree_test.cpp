// The content's JSON reader: it reads what the JSON library reads, value for
// value, refuses what the library refuses, and in the library's place finds
// nesting too deep and keys given twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fuzz/readers.h"
#include "platform/content_json.h"
#include "platform/content_tree.h"

namespace hangar::content {
namespace {

using Json = nlohmann::ordered_json;

// The fault is kept beside the document because a read that succeeds can still report something:
// duplicate keys are listed in it while ok stays true.
struct Read {
  bool ok = false;
  Document document;
  TreeFault fault;
};

// The text is copied by its iterators and not as a C string, so a zero byte in the middle reaches
// the reader like any other byte.
Read ReadText(const std::string& text, size_t maxDepth = kMaxJsonDepth) {
  Read read;
  read.ok = ReadTree(std::vector<char>(text.begin(), text.end()), maxDepth, read.document, read.fault);
  return read;
}

TEST(ContentTree, ReadsEveryTextAsTheJsonLibraryDoes) {
  // Texts holding a zero byte are built with an explicit length, since a string made from the bare
  // literal would end at that byte. "[1]\0junk" has length 8: three bytes of list, the zero and
  // four letters.
  const std::string texts[] = {
      // Whole numbers: unsigned without a sign, signed with one, past 64 bits a fraction.
      "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
      "-9223372036854775809", "00", "01", "-", "+1", "1_000",
      // Fractions and exponents, quick and not: many digits, exponents past 22, tiny and huge.
      "0.5", "-0.0", "0.1", "0.35", "1e22", "1e23", "1E5", "1e+5", "1e-5", "2.5e-3", "9007199254740993.0",
      "9007199254740992.5", "123456789012345678901234567890", "0.30000000000000000000000000001",
      "2.2250738585072014e-308", "4.9e-324", "1e-400", "1.7976931348623157e308", "1e308", "1e309", "1e400",
      "-1e400", "0e99999", "1.", ".5", "1.e5", "1e", "1e+", "0x10", "1.5.5", "-.5", "NaN", "Infinity",
      // Strings: escapes, surrogate pairs and lone halves, UTF-8 as written, control characters.
      R"("")", R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u20ac")", R"("\ud83d\ude00")",
      R"("\u0000")", R"("\ud83d")", R"("\ude00")", R"("\ud83d\u0041")", R"("\ud83dx")", R"("\u12")", R"("\u12G4")",
      R"("\x")", "\"\xc3\xa9\"", "\"\xe2\x82\xac\"", "\"\xf0\x9f\x98\x80\"", "\"\xc0\xaf\"", "\"\xe0\x80\xaf\"",
      "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xc3\"", "\"\x80\"", "\"\xff\"",
      "\"\x7f\"", "\"tab\there\"", "\"line\nbreak\"", "\"open",
      // Structure.
      "", " ", "[]", "{}", "[1,2,3]", "[1,]", "[,1]", "[1 2]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "{\"a\":}",
      "{\"a\":1}x", "[1]]", "[[[]]]", " \t\r\n[ 1 , { \"k\" : [ true , false , null ] } ] \n", "tru", "truex",
      "nul", "[true,false,null]", "{\"\":0}", "{\"a\\u0062\":1}", "\xef\xbb\xbf[1]", "\xef\xbb[1]",
      "[1]\xef\xbb\xbf", std::string("[1,\0 2]", 7), std::string("\"a\0b\"", 5), std::string("[1]\0junk", 8),
      std::string("\0[1]", 4),
      R"({"b": 1, "a": [{"z": {}, "y": []}], "c": "d"})"};
  for (const std::string& text : texts) {
    SCOPED_TRACE("text: " + text);
    const Read read = ReadText(text);
    // With exceptions turned off, the library marks a bad text by returning a discarded value,
    // which makes its verdict comparable with read.ok.
    const Json library = Json::parse(text, nullptr, false);
    // An assert leaves the whole test, so the first text on which the two disagree hides those
    // after it; the trace names that text.
    ASSERT_EQ(read.ok, !library.is_discarded());
    if (read.ok) {
      EXPECT_TRUE(fuzz::SameAsLibrary(read.document.root(), library)) << library.dump();
    }
  }
}

TEST(ContentTree, RefusesNestingDeeperThanItsLimitWhereItStarts) {
  // stopsAt is the offset of the bracket that opens one level too many. With a limit of 3, four
  // "[" stop at offset 3, and in the object case the fourth "{" stands at offset 18, refused
  // although it is empty. Closing a bracket gives its level back, so siblings do not add up.
  const struct {
    std::string text;
    bool ok;
    size_t stopsAt;
  } cases[] = {
      {std::string(3, '[') + std::string(3, ']'), true, 0},
      {std::string(4, '[') + std::string(4, ']'), false, 3},
      {R"({"a": {"b": {"c": 1}}})", true, 0},
      {R"({"a": {"b": {"c": {}}}})", false, 18},
      {R"([[1], [2], [[3]]])", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Read read = ReadText(c.text, 3);
    EXPECT_EQ(read.ok, c.ok);
    // For accepted texts stopsAt is only a filler and is not compared.
    if (!c.ok) {
      EXPECT_EQ(read.fault.at, c.stopsAt);
    }
  }
}

TEST(ContentTree, FindsEveryKeyGivenAgainByItsWayFromTheRoot) {
  using Ways = std::vector<std::vector<std::string>>;
  // A way lists the steps from the root, a key for an object and "[index]" for a list, ending with
  // the repeated key. There is one entry for each repeat: "k" given three times yields two equal
  // ways.
  const struct {
    std::string text;
    Ways duplicates;
  } cases[] = {
      {R"({"a": 1, "b": 2})", {}},
      {R"({"a": 1, "a": 2})", {{"a"}}},
      {R"({"a": 1, "\u0061": 2})", {{"a"}}},  // keys compare as read, escapes undone
      {R"({"x": [{}, {"k": 1, "k": 2, "k": 3}]})", {{"x", "[1]", "k"}, {"x", "[1]", "k"}}},
      {R"({"x": {"k": 1}, "y": {"k": 1}})", {}},  // the same key in two objects
      {R"([{"a": 1}, [{"b": {"c": 1, "c": 2}}]])", {{"[1]", "[0]", "b", "c"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Read read = ReadText(c.text);
    // A repeated key does not make the read fail; it only shows in the duplicates.
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.fault.duplicates, c.duplicates);
  }
  // Past the few keys looked through one by one, a set finds them.
  std::string many = "{";
  // Every member ends with a comma, so the repeats can be appended directly. The loop gives k0 to
  // k39.
  for (int i = 0; i < 40; ++i) many += "\"k" + std::to_string(i) + "\": 0, ";
  many += R"("k3": 1, "k39": 2, "k40": 3})";
  const Read read = ReadText(many);
  ASSERT_TRUE(read.ok);
  // The repeats are an early key and the last one added; k40 is new and must not be reported.
  EXPECT_EQ(read.fault.duplicates, (Ways{{"k3"}, {"k39"}}));
}

TEST(ContentTree, WalksListsAndObjectsInFileOrder) {
  const Read read = ReadText(R"({"z": [10, {"in": true}, "s"], "a": null, "m": {"k": -2.5}})");
  ASSERT_TRUE(read.ok);
  // The root is a reference into the document, so read has to outlive it and everything found
  // through it.
  const Value& root = read.document.root();
  std::vector<std::string> keys;
  for (const Value& member : root) keys.emplace_back(member.key());
  // The keys are deliberately out of alphabetical order, so a reader that sorted them would fail
  // here.
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
  const Value& list = *root.Find("z");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].unsignedNumber(), 10u);
  EXPECT_TRUE(list[1].Find("in")->boolean());
  EXPECT_EQ(list[2].text(), "s");
  EXPECT_TRUE(root.Find("a")->IsNull());
  EXPECT_EQ(root.Find("m")->Find("k")->number(), -2.5);
  EXPECT_EQ(root.Find("nothing"), nullptr);
  // "in" is a key of the object inside the list, so this also shows that Find does not look into
  // the elements.
  EXPECT_EQ(list.Find("in"), nullptr) << "a list has no keys";
}

}  // namespace
}  // namespace hangar::content
