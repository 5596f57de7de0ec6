// Where the runner's printer sends each kind of line, and how dump numbers read.
#include "session/trace.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hangar::app {
namespace {

// Pins down the text of a trace and the stream each part of it goes to. One test fixes how a
// double is written, one fixes how time, word and text join into a line, and two drive a printer
// with tracing off and on. The printer tests compare both streams whole, so a line on the wrong
// stream fails as surely as a missing one.
TEST(Trace, NumbersHaveUpToFourDecimalsAndNoNegativeZero) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},          {-0.0, "0"},          {-0.00001, "0"},  {1.5, "1.5"},       {2, "2"},
      {-3.25, "-3.25"},  {0.123456, "0.1235"}, {0.1f, "0.1"},    {1e-5, "0"},        {123456.5, "123456.5"},
      {-1080, "-1080"},  {0.99999, "1"},
  };
  // -0.00001 rounds to zero and must lose its minus sign, while 0.99999 carries up to a bare 1.
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(Trace, LinesCarryTheTimeToTheMillisecond) {
  EXPECT_EQ(TraceLine(12.35, "log", "hello  there "), "t=12.350 log hello  there ");
  // An empty text must leave no blank after the word.
  EXPECT_EQ(TraceLine(1.0 / 3, "quit", ""), "t=0.333 quit");
}

TEST(Trace, PrinterSendsEachKindWhereItBelongs) {
  const struct {
    bool trace;
    EventKind kind;
    const char* out;
    const char* err;
  } cases[] = {
      {false, EventKind::Log, " Next Button \n", ""},
      {false, EventKind::Sound, "", ""},
      {false, EventKind::Fault, "", "content fault:  Next Button \n"},
      {true, EventKind::Log, "t=2.500 log  Next Button \n", ""},
      {true, EventKind::Sound, "t=2.500 sound  Next Button \n", ""},
      {true, EventKind::Fault, "", "content fault:  Next Button \n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    TracePrinter(out, err, c.trace).Event(2.5, c.kind, " Next Button ");
    EXPECT_EQ(out.str(), c.out) << EventWord(c.kind) << " trace=" << c.trace;
    EXPECT_EQ(err.str(), c.err) << EventWord(c.kind) << " trace=" << c.trace;
  }
}

TEST(Trace, NoticesGoToStderrAndIntoTheTraceAsLogLines) {
  for (bool trace : {false, true}) {
    std::ostringstream out, err;
    TracePrinter(out, err, trace).Notice(0, "preferences: damaged");
    EXPECT_EQ(err.str(), "preferences: damaged\n");
    EXPECT_EQ(out.str(), trace ? "t=0.000 log preferences: damaged\n" : "");
  }
}

}  // namespace
}  // namespace hangar::app
