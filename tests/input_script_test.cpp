// The --script parser: what each line becomes, and how a bad one is named.
#include "app/input_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace hangar::app {
namespace {

using ::testing::HasSubstr;
using Kind = ScriptCommand::Kind;

// Builds the expected result for one table row. The line is fixed at 1 because each row is parsed
// as a script of its own. The defaults serve the commands that take no point, name or duration,
// and they also stand for a point given as 0 0, as in the tap row.
ScriptCommand Command(Kind kind, double time, Vec2 point = {}, Vec2 end = {}, double seconds = 0,
                      std::string name = "") {
  ScriptCommand c;
  c.line = 1;
  c.time = time;
  c.kind = kind;
  c.point = point;
  c.end = end;
  c.seconds = seconds;
  c.name = std::move(name);
  return c;
}

TEST(InputScript, EachGoodLineBecomesItsCommand) {
  // Rows differ in how a line may be written. An unquoted dump name may hold a space, quotes keep
  // the spaces at its ends, and a # inside quotes belongs to the name while the one after them
  // starts a comment. Tabs and extra blanks separate words like a single space, and a time may use
  // an exponent: 1e1 is 10.
  const struct {
    const char* line;
    ScriptCommand expected;
  } cases[] = {
      {"at 1.0 press -8.3 -2.4", Command(Kind::Press, 1.0, {-8.3f, -2.4f})},
      {"at 1.2 move -4.3 1.2", Command(Kind::Move, 1.2, {-4.3f, 1.2f})},
      {"at 1.5 release", Command(Kind::Release, 1.5)},
      {"at 2 tap 0 0", Command(Kind::Tap, 2)},
      {"at 3.0 drag -8.3 -2.4 -4.3 1.2 0.5", Command(Kind::Drag, 3, {-8.3f, -2.4f}, {-4.3f, 1.2f}, 0.5)},
      {"at 0 drag 1 2 3 4 0", Command(Kind::Drag, 0, {1, 2}, {3, 4}, 0)},
      {"at 4.0 back", Command(Kind::Back, 4)},
      {"at 5.0 dump balti1", Command(Kind::Dump, 5, {}, {}, 0, "balti1")},
      {"at 5 dump Main Camera", Command(Kind::Dump, 5, {}, {}, 0, "Main Camera")},
      {"at 5 dump \" padded name \"", Command(Kind::Dump, 5, {}, {}, 0, " padded name ")},
      {"at 5 dump \"hash # inside\"  # and a comment", Command(Kind::Dump, 5, {}, {}, 0, "hash # inside")},
      {"at 5.0 pref Level2Lock", Command(Kind::Pref, 5, {}, {}, 0, "Level2Lock")},
      {"  at\t7   release   # spaced out  ", Command(Kind::Release, 7)},
      {"at 1e1 back", Command(Kind::Back, 10)},
  };
  for (const auto& c : cases) {
    auto parsed = ParseInputScript(c.line);
    // The std::get in the failure text would throw on a good parse, but gtest evaluates streamed
    // text only when the assertion fails.
    ASSERT_TRUE(std::holds_alternative<InputScript>(parsed)) << c.line << ": " << std::get<ScriptError>(parsed).message;
    const InputScript& script = std::get<InputScript>(parsed);
    // Must stop here on a wrong size, since the next line reads element 0.
    ASSERT_EQ(script.size(), 1u) << c.line;
    EXPECT_EQ(script[0], c.expected) << c.line;
  }
}

TEST(InputScript, EachBadLineIsNamedWithWhatIsWrong) {
  // The expected texts are fragments of the message, so wording around them may change. A missing
  // coordinate names the point that lacks it: X Y for a press, X2 Y2 for the end of a drag. A
  // preference key may not hold a space, unlike an unquoted dump name, so "Level 2" is refused.
  const struct {
    const char* line;
    const char* what;
  } cases[] = {
      {"press 1 2", "expected \"at T <command>\""},
      {"at", "bad time \"\""},
      {"at soon press 1 2", "bad time \"soon\""},
      {"at -1 release", "bad time \"-1\""},
      {"at nan release", "bad time \"nan\""},
      {"at 1", "expected a command"},
      {"at 1 jump", "unknown command \"jump\""},
      {"at 1 press", "press needs X Y"},
      {"at 1 press 1", "press needs X Y"},
      {"at 1 move 1 up", "move: bad number \"up\""},
      {"at 1 tap 1 2 3", "tap: unexpected \"3\""},
      {"at 1 release now", "release: unexpected \"now\""},
      {"at 1 back 2", "back: unexpected \"2\""},
      {"at 1 drag 0 0 1", "drag needs X2 Y2"},
      {"at 1 drag 0 0 1 1", "drag: bad seconds \"\""},
      {"at 1 drag 0 0 1 1 -2", "drag: bad seconds \"-2\""},
      {"at 1 drag 0 0 1 1 0.5 9", "drag: unexpected \"9\""},
      {"at 1 dump", "dump needs an object name"},
      {"at 1 dump \"unclosed", "closing quote"},
      {"at 1 dump \"\"", "the quoted name is empty"},
      {"at 1 pref", "pref needs a key"},
      {"at 1 pref Level 2", "bad preference key \"Level 2\""},
      // World points are floats: beyond their range is as bad as inf.
      {"at 1 tap 1e39 1e39", "tap: bad number \"1e39\""},
      {"at 1 move 0 -3.5e38", "move: bad number \"-3.5e38\""},
      {"at 1 drag 0 0 1e308 0 1", "drag: bad number \"1e308\""},
      {"at 1 press inf 0", "press: bad number \"inf\""},
      // Unprintable bytes and quotes are escaped.
      {"at 1 jump\x1b[2J", "unknown command \"jump\\x1b[2J\""},
      {"at 1 tap 0 \"0\"", "tap: bad number \"\\x220\\x22\""},
  };
  for (const auto& c : cases) {
    auto parsed = ParseInputScript(c.line);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.line;
    const ScriptError& error = std::get<ScriptError>(parsed);
    EXPECT_EQ(error.line, 1) << c.line;
    EXPECT_THAT(error.message, HasSubstr(c.what)) << c.line;
  }
}

// Goes through the file loader, whose error is a finished string with the line number in it, where
// the parser returns a ScriptError with a separate line field. The fixture files hold the same
// kinds of bad input as the tables above.
TEST(InputScript, TheSeedScriptsAreRefusedWithShortPrintableMessages) {
  const std::filesystem::path seeds = std::filesystem::path(HANGAR_TEST_FIXTURES) / "fuzz-seeds" / "script";
  const struct {
    const char* file;
    const char* what;
  } cases[] = {
      {"coordinates-beyond-float.txt", ":1: tap: bad number \"1e39\""},
      {"escape-bytes.txt", ":1: unknown command \"jump\\x1b[2J\\x1b]0;title\\x07\""},
      {"long-word.txt", ":1: unknown command \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
  };
  for (const auto& c : cases) {
    const auto loaded = LoadInputScript(seeds / c.file);
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded)) << c.file;
    const std::string& message = std::get<std::string>(loaded);
    EXPECT_THAT(message, HasSubstr(c.what));
    // An upper bound on the whole text, looser than the one for the bare parser message, because
    // the loader puts more in front of it.
    EXPECT_LT(message.size(), 300u);
  }
}

// The message must not grow with the input: of 20,000,000 characters it quotes the first 40 and
// then "...".
TEST(InputScript, ALongBadWordIsQuotedShort) {
  const std::string word(20'000'000, 'x');
  auto parsed = ParseInputScript("at 1 " + word);
  ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
  const std::string& message = std::get<ScriptError>(parsed).message;
  EXPECT_THAT(message, HasSubstr("unknown command \"" + std::string(40, 'x') + "...\""));
  EXPECT_LT(message.size(), 200u);
}

TEST(InputScript, CommentsAndBlankLinesCountAsLinesButMakeNoCommands) {
  auto parsed = ParseInputScript("# a script\n\nat 1 tap 0 0\r\n   \n# done\nat 2 back");
  ASSERT_TRUE(std::holds_alternative<InputScript>(parsed));
  const InputScript& script = std::get<InputScript>(parsed);
  ASSERT_EQ(script.size(), 2u);
  EXPECT_EQ(script[0].line, 3);
  EXPECT_EQ(script[0].kind, Kind::Tap);
  EXPECT_EQ(script[1].line, 6);
  EXPECT_EQ(script[1].kind, Kind::Back);
}

TEST(InputScript, CommandsAtTheSameTimeKeepTheirOrderButTimeNeverGoesBack) {
  // Equal times are accepted; only a smaller time than the previous command's is an error.
  auto same = ParseInputScript("at 1 press 0 0\nat 1 release\nat 1 dump a\n");
  ASSERT_TRUE(std::holds_alternative<InputScript>(same));
  EXPECT_EQ(std::get<InputScript>(same).size(), 3u);

  auto back = ParseInputScript("at 1 press 0 0\nat 2 move 1 1\n\nat 1.5 release\n");
  ASSERT_TRUE(std::holds_alternative<ScriptError>(back));
  EXPECT_EQ(std::get<ScriptError>(back).line, 4);
  EXPECT_THAT(std::get<ScriptError>(back).message, HasSubstr("1.5 is before the previous command's 2"));
}

TEST(InputScript, StopsAtTheFirstBadLine) {
  auto parsed = ParseInputScript("at 1 back\nat 2 hop\nat 0 nonsense\n");
  ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
  EXPECT_EQ(std::get<ScriptError>(parsed).line, 2);
}

TEST(InputScript, FileErrorsNameTheFile) {
  const auto missing = LoadInputScript("/nonexistent/play.txt");
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  // The check ends at the colon because the reason after it is not part of what this test fixes.
  EXPECT_THAT(std::get<std::string>(missing), HasSubstr("script /nonexistent/play.txt: "));
}

}  // namespace
}  // namespace hangar::app
