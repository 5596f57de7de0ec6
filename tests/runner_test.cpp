// The hangar executable as the tests and the player's parent use it: the
// headless runner's trace, its refusals, and the prefs and lint tools.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_folder.h"

// POSIX leaves the declaration of environ to the program. posix_spawn below is given it, so the
// child sees what the test has set with setenv.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const fs::path kFixtures = fs::path(HANGAR_TEST_FIXTURES) / "runner";
// Must stay below kFixtures: within one file such constants are initialized from top to bottom.
const std::string kContent = (kFixtures / "content").string();

struct Outcome {
  // Stays -1 if the program could not be started; a real exit code is between 0 and 255.
  int exitCode = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty text and no failure, so a mistyped path shows up
// only in what is compared with it.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of its own for each test, removed afterwards.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = hangar::test::FreshTestFolder("runner_test");
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Path(const std::string& name) const { return folder_ / name; }

  fs::path WriteFile(const std::string& name, const std::string& text) const {
    // The stream is a temporary and closes at the end of this statement, so the text is complete
    // on disk before the path is handed out.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }

  // Runs the binary with these arguments; stdout and stderr go through files, so neither can block.
  Outcome Hangar(const std::vector<std::string>& args) const {
    // posix_spawn asks for char* without const but does not change the strings. They belong to
    // args, which lives until the child has been started.
    std::vector<char*> argv{const_cast<char*>(HANGAR_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string outFile = Path("stdout.txt").string(), errFile = Path("stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncated at each start, so a second run in the same test does not show the output of the
    // first. An Outcome keeps its own copy of the text.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The result is an error number and not -1 with errno, hence the comparison with 0.
    const int spawned = posix_spawn(&pid, HANGAR_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << HANGAR_BINARY;
      return {};
    }
    return Finished(pid);
  }

  // Runs the binary as the user `uid` (root only), with no environment but PATH.
  Outcome HangarAs(uid_t uid, const std::vector<std::string>& args) const {
    std::vector<char*> argv{const_cast<char*>(HANGAR_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string outFile = Path("stdout.txt").string(), errFile = Path("stderr.txt").string();
    // posix_spawn has no standard way to change the user, so this one forks and sets up the child
    // by hand.
    const pid_t pid = fork();
    if (pid == 0) {
      const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // The output files are opened above while the child is still root, since the other user may
      // not be able to create files in the folder. Groups and group id go before the user id:
      // after setuid the process would no longer have the right to change them.
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || setgroups(0, nullptr) != 0 ||
          setgid(uid) != 0 || setuid(uid) != 0)
        _exit(126);
      char path[] = "PATH=/usr/bin:/bin";
      // Leaves out HOME and XDG_DATA_HOME, whatever the test itself was started with.
      char* env[] = {path, nullptr};
      execve(HANGAR_BINARY, argv.data(), env);
      // Reached only if execve fails. 126 stands for a failed set-up and 127 for a program that
      // could not be run, so neither is taken for one of the exit codes 0, 1 and 2 that the tests
      // expect.
      _exit(127);
    }
    if (pid < 0) {
      ADD_FAILURE() << "cannot fork";
      return {};
    }
    return Finished(pid);
  }

  Outcome Finished(pid_t pid) const {
    Outcome run;
    int status = 0;
    // The files are read only after the child has ended, when its output is complete.
    waitpid(pid, &status, 0);
    // An end by a signal is given as 128 plus its number, as shells do: SIGKILL, number 9, becomes
    // 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadFile(Path("stdout.txt"));
    run.err = ReadFile(Path("stderr.txt"));
    return run;
  }

  Outcome Headless(std::vector<std::string> args) const {
    // The common options go in front, so {"--seed", "7"} becomes --headless --content <fixture>
    // --seed 7. Tests that need other content call Hangar directly.
    args.insert(args.begin(), {"--headless", "--content", kContent});
    return Hangar(args);
  }

  fs::path folder_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A line break at the end adds no empty line: "a\nb\n" gives two lines. An empty line in between
  // is kept.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Input leaves no trace of its own: the fixture's draggable "kite" and "puck" show where it went.
constexpr const char* kScript = R"(# every kind of command, on the fixture's start scene
at 0.5 press -2 1
at 0.7 dump kite
at 0.75 move 1 1   # a comment after a command
at 0.75 dump kite

at 1 release
at 1.5 tap 3 -2
at 2 drag 0 0 1 1 0.05
at 2.02 dump puck
at 2.2 release
at 2.5 back
at 3 dump plane
at 3 dump inner
at 3 dump empty
at 3 dump nobody
at 3 dump Main Camera
at 3 dump puck
at 3 pref Level2Lock
at 3 pref Level3Lock
at 4 dump plane
)";

TEST_F(RunnerTest, TraceShowsEveryScriptCommandAtItsFrame) {
  const std::string profile = Path("profile").string();
  // Only Level2Lock is stored, so the script's two pref commands show a stored value and the
  // fallback 0.
  ASSERT_EQ(Hangar({"prefs", "--profile", profile, "set", "Level2Lock", "1"}).exitCode, 0);
  const Outcome run =
      Headless({"--profile", profile, "--script", WriteFile("play.txt", kScript).string(), "--seconds", "3.5", "--trace"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, IsEmpty());
  // A move acts in the frame it falls due; the drag moves once a frame (1/60 s) over its 0.05 s, so the
  // dump at 2.02 s, taken after the frame at 2.033 s, sees it two thirds of the way; the dump at 4 s lies past
  // --seconds.
  EXPECT_EQ(run.out,
            "t=0.000 load 0\n"
            "t=0.000 sound music play\n"
            "t=0.000 particles burst play\n"
            "t=0.700 dump kite world=-2,1,0 local=-2,1,0 rot=0,0,0 scale=1,1,1 color=1,1,1,1 order=0 active=1 "
            "collider=1\n"
            "t=0.750 dump kite world=1,1,0 local=1,1,0 rot=0,0,0 scale=1,1,1 color=1,1,1,1 order=0 active=1 "
            "collider=1\n"
            "t=2.033 dump puck world=0.6667,0.6667,0 local=0.6667,0.6667,0 rot=0,0,0 scale=1,1,1 color=1,1,1,1 "
            "order=0 active=1 collider=1\n"
            "t=3.000 dump plane world=2,0,3 local=0.5,-1,3 rot=0,0,90 scale=1.5,0.5,1 color=1,0.5,0.25,0.75 "
            "order=5 active=1 parent=base collider=1 fill=1 art=default\n"
            "t=3.000 dump inner world=0,0,0 local=0,0,0 rot=0,0,0 scale=1,1,1 color=0,0,0,1 order=0 active=0 "
            "parent=hidden fill=1\n"
            "t=3.000 dump empty world=0,0.1235,0 local=0,0.1235,0 rot=0,0,0 scale=1,1,1 color=1,1,1,1 order=0 "
            "active=1\n"
            "t=3.000 dump nobody missing\n"
            "t=3.000 dump Main Camera world=0,0,-10 local=0,0,-10 rot=0,0,0 scale=1,1,1 color=1,1,1,1 order=0 "
            "active=1\n"
            "t=3.000 dump puck world=1,1,0 local=1,1,0 rot=0,0,0 scale=1,1,1 color=1,1,1,1 order=0 active=1 "
            "collider=1\n"
            "t=3.000 pref Level2Lock 1\n"
            "t=3.000 pref Level3Lock 0\n");
}

TEST_F(RunnerTest, SameScriptGivesTheSameTraceByteForByte) {
  const std::string script = WriteFile("play.txt", kScript).string();
  const Outcome first = Headless({"--script", script, "--seconds", "3.5", "--trace", "--seed", "7"});
  const Outcome second = Headless({"--script", script, "--seconds", "3.5", "--trace", "--seed", "7"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Two empty outputs would be equal too, so the comparison below needs this check.
  EXPECT_FALSE(first.out.empty());
  EXPECT_EQ(first.out, second.out);
}

TEST_F(RunnerTest, OtherFrameRateReachesTheSameEventsWithinAFrame) {
  const std::string script = WriteFile("play.txt", kScript).string();
  const Outcome at60 = Headless({"--script", script, "--seconds", "3.5", "--trace"});
  const Outcome at25 = Headless({"--script", script, "--seconds", "3.5", "--trace", "--fps", "25"});
  ASSERT_EQ(at25.exitCode, 0) << at25.err;

  // A drag moves once a frame, so where it is halfway depends on the rate: compare the other lines.
  auto events = [](const std::string& trace) {
    std::vector<std::pair<double, std::string>> kept;
    for (const std::string& line : Lines(trace)) {
      const size_t blank = line.find(' ');
      // The time lies between "t=" and the first blank: in "t=0.750 dump kite" the blank is at 7
      // and the five characters from 2 on are read.
      const double time = std::stod(line.substr(2, blank - 2));
      // Leaves out the dump of the puck at 2.02 s, in the middle of the drag. The one at 3 s, when
      // the puck has arrived, is kept and compared.
      if (time < 2.1 && line.find(" dump puck ") != std::string::npos) continue;
      kept.emplace_back(time, line.substr(blank + 1));
    }
    return kept;
  };
  const auto fast = events(at60.out), slow = events(at25.out);
  ASSERT_EQ(fast.size(), slow.size()) << at60.out << "---\n" << at25.out;
  // A command lands on the first frame at or after its time; a tap's release one frame after that.
  const double slack = 1.0 / 25 + 1.0 / 60 + 1e-6;
  for (size_t i = 0; i < fast.size(); ++i) {
    // The text after the time has to be the same at both rates, and in the same order.
    EXPECT_EQ(fast[i].second, slow[i].second);
    // The dump asked for at 0.7 s comes at 0.700 with 60 frames a second. With 25, 0.7 * 25 =
    // 17.5, so it waits for frame 18 at 0.720, and the 0.020 between them is well within the slack
    // of about 0.057.
    EXPECT_LE(std::fabs(fast[i].first - slow[i].first), slack) << fast[i].second;
  }
}

TEST_F(RunnerTest, WithoutTraceOnlyTheGamesLogIsPrinted) {
  const Outcome run = Headless({"--script", WriteFile("play.txt", kScript).string(), "--seconds", "3.5"});
  EXPECT_EQ(run.exitCode, 0);
  // The script still runs with its dumps and pref reads; without --trace their lines are not
  // printed.
  EXPECT_THAT(run.out, IsEmpty());
  EXPECT_THAT(run.err, IsEmpty());
}

TEST_F(RunnerTest, ContentFaultsAndTheAutoplaySummaryGoToStderrOnly) {
  const std::string faulty = (kFixtures / "faulty").string();
  for (bool trace : {false, true}) {
    SCOPED_TRACE(trace ? "with --trace" : "without --trace");
    std::vector<std::string> args{"--headless", "--content", faulty, "--seconds", "0.1"};
    if (trace) args.push_back("--trace");
    const Outcome faults = Hangar(args);
    EXPECT_EQ(faults.exitCode, 0) << faults.err;
    // A fault in the content met while playing is reported once, and the run still ends with 0.
    // The whole of stderr is compared, so a second message would fail the test.
    EXPECT_EQ(faults.err, "content fault: BlinkEffect: object \"lamp\" has no sprite\n");
    EXPECT_EQ(faults.out, trace ? "t=0.000 load 0\n" : "");

    // Nothing on the fixture's scene is there to play: the player gives up.
    args = {"--headless", "--content", kContent, "--autoplay"};
    // No --seconds is given here: the run ends because the player gives up, and exit code 1 tells
    // that.
    if (trace) args.push_back("--trace");
    const Outcome autoplay = Hangar(args);
    EXPECT_EQ(autoplay.exitCode, 1);
    const std::vector<std::string> errors = Lines(autoplay.err);
    ASSERT_EQ(errors.size(), 1u) << autoplay.err;
    EXPECT_THAT(errors[0], ::testing::StartsWith("autoplay: stuck in build index 0"));
    // The summary must stay out of the trace, where it would mix with the lines of the game.
    EXPECT_THAT(autoplay.out, Not(HasSubstr("autoplay")));
  }
}

TEST_F(RunnerTest, StartsAtTheSceneAsked) {
  const Outcome run = Headless({"--scene", "1", "--seconds", "0.1", "--trace"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "t=0.000 load 1\n");

  // Leading zeros do not make a number octal.
  const Outcome zeros = Headless({"--scene", "001", "--fps", "030", "--seconds", "0.1", "--trace"});
  // "001" is scene 1, and "030" is accepted as a frame rate just like 30.
  EXPECT_EQ(zeros.exitCode, 0) << zeros.err;
  EXPECT_EQ(zeros.out, "t=0.000 load 1\n");
  const Outcome ten = Headless({"--scene", "010", "--seconds", "0.1"});
  // Read as octal, "010" would be 8. The message names 10, and the fixture has no such scene, so
  // the error itself shows how the number was read.
  EXPECT_THAT(ten.err, HasSubstr("no scene file for build index 10"));
}

TEST_F(RunnerTest, DamagedPreferenceFileIsReportedAndReadAsEmpty) {
  const fs::path profile = Path("profile");
  fs::create_directories(profile);
  WriteFile("profile/prefs.txt", "this is not a preference file\n");
  const Outcome run = Headless({"--profile", profile.string(), "--script",
                            WriteFile("read.txt", "at 0 pref Level2Lock\n").string(), "--seconds", "0.1", "--trace"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> errors = Lines(run.err);
  ASSERT_EQ(errors.size(), 1u) << run.err;
  EXPECT_THAT(errors[0], HasSubstr("prefs.txt"));
  // The line on stderr is repeated in the trace as a log entry, word for word. It comes at 0.000
  // because the store is read before the first frame.
  EXPECT_THAT(run.out, HasSubstr("t=0.000 log " + errors[0] + "\n"));
  // A command for second 0 acts on the first frame, which at 60 a second is 1/60 s = 0.017. The
  // damaged file counts as empty, so the value is 0.
  EXPECT_THAT(run.out, HasSubstr("t=0.017 pref Level2Lock 0\n"));
}

// ---------------------------------------------------------------- refusals

struct Refusal {
  std::vector<std::string> args;
  std::string named;   // the option or value the message must name
};

TEST_F(RunnerTest, BadCommandLinesExitTwoNamingTheFault) {
  // Each case holds one mistake, and the word beside it must appear in the message. Where two
  // options exclude each other, as --online and --offline do, the one named is the one listed
  // here. 1e308 is a number that can be read and is refused for its size.
  const std::vector<Refusal> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--headless", "--fps", "0"}, "--fps"},
      {{"--headless", "--fps", "fast"}, "--fps"},
      {{"--headless", "--seconds", "-1"}, "--seconds"},
      {{"--headless", "--seed", "x"}, "--seed"},
      {{"--headless", "--scene", "1", "--scene", "2"}, "--scene"},
      {{"--headless", "--online", "--offline"}, "--offline"},
      {{"--headless", "--autoplay", "--script", "x.txt"}, "--script"},
      {{"--seconds", "5"}, "--headless"},
      {{"--headless", "--mute"}, "--mute"},
      {{"--headless", "prefs", "list"}, "--headless"},
      {{"prefs"}, "subcommand"},
      {{"prefs", "get"}, "KEY"},
      {{"--at", "2"}, "--screenshot"},
      {{"sounds"}, "DIR"},
      {{"--headless", "sounds", "x"}, "--headless"},
      // An empty path must not fall back to the player's own data folder.
      {{"prefs", "--profile", "", "reset"}, "--profile"},
      {{"--headless", "--profile", ""}, "--profile"},
      {{"--headless", "--script", ""}, "--script"},
      {{"--headless", "--content", ""}, "--content"},
      {{"lint", "--content", ""}, "--content"},
      // Numbers are decimal, and a run ends.
      {{"--headless", "--fps", "0x10"}, "--fps"},
      {{"--headless", "--scene", "0o7"}, "--scene"},
      {{"--headless", "--scene", "+3"}, "--scene"},
      {{"--headless", "--seed", "0b11"}, "--seed"},
      {{"--headless", "--seconds", "1e308"}, "--seconds"},
      {{"--headless", "--seconds", "31536001"}, "--seconds"},
  };
  for (const Refusal& c : cases) {
    const Outcome run = Hangar(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0] << " ... " << c.args.back();
    EXPECT_THAT(run.err, HasSubstr(c.named)) << c.args.back();
    // Output on stdout could be taken for a result by a calling program, so a refusal writes to
    // stderr alone.
    EXPECT_THAT(run.out, IsEmpty());
  }
}

// One mistake has one wording wherever it is made, and a path says what it is instead.
TEST_F(RunnerTest, AMistakeIsWordedTheSameWhereverItIsMade) {
  // A name in the temporary folder that no test creates; the message has to repeat it in full.
  const std::string missing = (fs::temp_directory_path() / "runner-test-no-such-script.txt").string();
  // The same bad seed is given to the headless runner and to soak, and the wording expected is the
  // same down to the quotes around the value. /dev/zero exists but could be read without end, so
  // it is refused as not regular.
  const std::vector<Refusal> cases = {
      {{"--headless", "--script", "/tmp"}, "script /tmp: is a folder, not a file"},
      {{"--headless", "--script", "/dev/zero"}, "script /dev/zero: is not a regular file"},
      {{"--headless", "--script", missing}, "script " + missing + ": no such file"},
      {{"--headless", "--seed", "-1"}, "--seed: expected a decimal whole number, not \"-1\""},
      {{"soak", "--seed", "-1"}, "--seed: expected a decimal whole number, not \"-1\""},
      {{"soak", "--fps", "0x10"}, "--fps: expected a decimal whole number, not \"0x10\""},
      {{"soak", "--scene", "+3"}, "--scene: expected a decimal whole number, not \"+3\""},
  };
  for (const Refusal& c : cases) {
    const Outcome run = Hangar(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0] << " ... " << c.args.back();
    EXPECT_THAT(run.err, HasSubstr(c.named)) << c.args.back();
    EXPECT_THAT(run.out, IsEmpty());
  }
}

TEST_F(RunnerTest, TheSeedCommandLinesAreRefused) {
  const struct {
    const char* file;
    const char* named;
  } cases[] = {
      {"empty-profile.txt", "--profile"},
      {"empty-script.txt", "--script"},
      {"hex-fps.txt", "--fps"},
      {"endless-seconds.txt", "--seconds"},
      {"octal-scene.txt", "no scene file for build index 100"},
  };
  for (const auto& c : cases) {
    // A seed file holds one argument a line. An empty line becomes an empty argument, and blanks
    // within a line need no quotes.
    const std::vector<std::string> args = Lines(ReadFile(fs::path(HANGAR_TEST_FIXTURES) / "fuzz-seeds" / "cli" / c.file));
    const Outcome run = Hangar(args);
    EXPECT_EQ(run.exitCode, 2) << c.file;
    EXPECT_THAT(run.err, HasSubstr(c.named)) << c.file;
  }
}

TEST_F(RunnerTest, HelpListsEveryOptionAndSubcommand) {
  const Outcome run = Hangar({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // The last word, "at T drag", belongs to the script commands: the help has to describe those as
  // well as the options.
  for (const char* word : {"--headless", "--scene", "--profile", "--seed", "--online", "--offline", "--seconds",
                           "--fps", "--autoplay", "--script", "--trace", "--content", "--fullscreen", "--mute",
                           "--screenshot", "--at", "prefs", "lint", "sounds", "at T drag"})
    EXPECT_THAT(run.out, HasSubstr(word));
}

// The fields a dump adds where they apply, on the molding station: the heating
// button starts disabled (tap button and collider), a sound object is not
// playing until its step plays it, a piece waits under its mould.
TEST_F(RunnerTest, DumpShowsButtonColliderSoundFillParentAndArt) {
  constexpr const char* kDumps = "at 0.5 dump gol\nat 0.5 dump tasksound\nat 0.5 dump piece1\n";
  // No --content is given, so this plays scene 4 of the program's own content and not the
  // fixture's. The dumps at 0.5 s need a run slightly longer than that.
  const Outcome run = Hangar({"--headless", "--scene", "4", "--script", WriteFile("dumps.txt", kDumps).string(),
                              "--seconds", "0.6", "--trace"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("dump gol world=7.3,2.3,0 local=7.3,2.3,0 rot=0,0,0 scale=1,1,1 color=1,1,1,1 "
                                 "order=15 active=1 button=0 collider=0 fill=1 art=up\n"));
  EXPECT_THAT(run.out, HasSubstr("dump tasksound world=0,0,0 local=0,0,0 rot=0,0,0 scale=1,1,1 color=1,1,1,1 "
                                 "order=0 active=1 playing=0\n"));
  // World and local position differ by that of the parent: -5.963 - 2.367 = -8.33, the x at which
  // the next test grabs balti1.
  EXPECT_THAT(run.out, HasSubstr("dump piece1 world=-5.963,-6.95,0 local=2.367,0.65,0 rot=0,0,0 scale=1,1,1 "
                                 "color=1,1,1,1 order=9 active=1 parent=balti1 fill=1 art=slice1\n"));
}

// A script's world point reaches the game exactly: the first mould, grabbed at
// its own position, held with its x exactly on the right edge of its drop zone
// (x < -0.25, strict) is not dropped; a hair inside, it is.
TEST_F(RunnerTest, ScriptedPointsMeetStrictBoundsExactly) {
  // Pressing on the object's own position leaves no offset between pointer and object, so the
  // object's x is exactly the x of the move. -0.25 is not less than -0.25, while -0.2501 is. The
  // dump at 5.4 s lies between the two moves.
  constexpr const char* kEdge = R"(at 5 press -8.33 -2.3843
at 5.1 move -0.25 0
at 5.4 dump balti1
at 5.5 move -0.2501 0
)";
  const Outcome run = Hangar({"--headless", "--scene", "4", "--script", WriteFile("edge.txt", kEdge).string(),
                              "--seconds", "5.6", "--trace"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // Gives the index of the first line that contains the text, or -1 if there is none.
  auto at = [&lines](const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
    return -1L;
  };
  // Both lines must be there before their order is compared: a missing dump would give -1, which
  // is less than any index, and the last check would pass for the wrong reason.
  ASSERT_GE(at("dump balti1 world=-0.25,0,0 "), 0) << run.out;
  ASSERT_GE(at("log Balti  1 debug"), 0) << run.out;
  // The first move had 0.4 s to cause a drop and did not. The log line, which tells of the drop,
  // comes only after the second move.
  EXPECT_LT(at("dump balti1 world=-0.25,0,0 "), at("log Balti  1 debug"));
}

// The tools start without the window's libraries; a screenshot loads them
// (through hangar-window, beside the binary, where the build has a window).
TEST_F(RunnerTest, OnlyTheWindowAndScreenshotsLoadTheWindowLibraries) {
  auto loadsSdl = [this](const std::vector<std::string>& args) {
    // With this variable set, the glibc loader writes each library it looks for to stderr. The
    // child inherits it through environ. It is cleared right after the run, so other programs the
    // tests start are not affected.
    setenv("LD_DEBUG", "libs", 1);
    const Outcome run = Hangar(args);
    unsetenv("LD_DEBUG");
    // The loader's messages are long, so a failure shows only the last 2000 characters.
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    return run.err.find("libSDL2") != std::string::npos;
  };
  const std::string profile = Path("profile").string();
  EXPECT_FALSE(loadsSdl({"--headless", "--seconds", "0.1"}));
  EXPECT_FALSE(loadsSdl({"lint"}));
  EXPECT_FALSE(loadsSdl({"prefs", "--profile", profile, "list"}));
  // Skipped only from here on, so the checks that the tools do without the library are made in a
  // build without a window too.
  if (!fs::exists(fs::path(HANGAR_BINARY).parent_path() / "hangar-window")) GTEST_SKIP() << "this build has no window";
  // The counterpart to the checks above: it shows that a loaded library would be found in the
  // output at all.
  EXPECT_TRUE(loadsSdl({"--screenshot", Path("shots").string(), "--scene", "0", "--seconds", "0"}));
}

TEST_F(RunnerTest, BadScriptLineExitsTwoWithFileAndLine) {
  const fs::path script = WriteFile("bad.txt", "# first\nat 1 press 0 0\nat 2 jump\n");
  const Outcome run = Headless({"--script", script.string(), "--trace"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, HasSubstr("script " + script.string() + ":3: "));
  EXPECT_THAT(run.err, HasSubstr("\"jump\""));
  // With --trace on, a started scene would print its load line, so an empty stdout shows that the
  // whole script is checked first.
  EXPECT_THAT(run.out, IsEmpty());
}

TEST_F(RunnerTest, ContentErrorsStopBeforeAnySceneStarts) {
  struct Case {
    std::string content;
    std::vector<std::string> args;
    std::vector<std::string> named;
  };
  const std::string broken = (kFixtures / "broken").string();
  // The broken scene has three faults in three objects, and one run has to name them all. The
  // program may not stop at the first. The last case has sound content and asks for a scene it
  // does not hold.
  const std::vector<Case> cases = {
      {broken, {}, {"0-broken.json: object \"plane\": field \"sprite.color\": ",
                    "0-broken.json: object \"wing\": field \"parent\": ", "object \"tail\": field \"colour\""}},
      {(kFixtures / "bad-settings").string(), {}, {"field \"ads.fillRate\": ", "field \"ads.latency\": "}},
      {kContent, {"--scene", "7"}, {"no scene file for build index 7"}},
  };
  for (const Case& c : cases) {
    // --trace is on so that a scene that started after all would give itself away by its load
    // line.
    std::vector<std::string> args{"--headless", "--trace", "--content", c.content};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Hangar(args);
    EXPECT_EQ(run.exitCode, 2) << c.content;
    for (const std::string& named : c.named) EXPECT_THAT(run.err, HasSubstr(named));
    EXPECT_THAT(run.out, IsEmpty()) << c.content;
  }
}

// ---------------------------------------------------------------- prefs and lint

TEST_F(RunnerTest, WithoutADataFolderTheProfileMustBeGiven) {
  // Changing to another user id is allowed to root only, so for other users the test is skipped
  // and does not fail.
  if (geteuid() != 0) GTEST_SKIP() << "running as a user without a passwd entry needs root";
  constexpr uid_t kUnknownUser = 47111;
  // A passwd entry could supply a home folder, and the case would then no longer be the one meant
  // here.
  ASSERT_EQ(getpwuid(kUnknownUser), nullptr) << "the test needs a user id that has no passwd entry";
  // Neither XDG_DATA_HOME nor HOME is set, and the user has no passwd entry: the default profile is nowhere.
  const std::vector<std::vector<std::string>> cases = {
      {"prefs", "list"}, {"prefs", "set", "Level2Lock", "1"}, {"--scene", "2"}};
  for (const auto& args : cases) {
    // Reading, writing and a start without --headless are all refused with the same message.
    const Outcome run = HangarAs(kUnknownUser, args);
    EXPECT_EQ(run.exitCode, 2) << args[0] << " " << run.err;
    EXPECT_THAT(run.err, HasSubstr("no data folder: set XDG_DATA_HOME or HOME, or pass --profile")) << args[0];
    EXPECT_THAT(run.out, IsEmpty());
  }
  // The headless runner needs no data folder: it plays in a fresh temporary one.
  EXPECT_EQ(HangarAs(kUnknownUser, {"--headless", "--content", kContent, "--seconds", "0.1"}).exitCode, 0);
}

TEST_F(RunnerTest, PrefsRoundTripAndRefusals) {
  const std::string profile = Path("profile").string();
  auto prefs = [&](std::vector<std::string> args) {
    // The profile goes between the tool's name and its own words: {"get", "Level2Lock"} becomes
    // prefs --profile <folder> get Level2Lock. Each call is a new process, so values pass from one
    // to the next only through the file.
    args.insert(args.begin(), {"prefs", "--profile", profile});
    return Hangar(args);
  };
  EXPECT_EQ(prefs({"set", "Level2Lock", "1"}).exitCode, 0);
  EXPECT_EQ(prefs({"set", "Level9Lock", "-2147483648"}).exitCode, 0);
  EXPECT_EQ(prefs({"get", "Level2Lock"}).out, "1\n");
  EXPECT_EQ(prefs({"list"}).out, "Level2Lock 1\nLevel9Lock -2147483648\n");

  const Outcome missing = prefs({"get", "Level3Lock"});
  // A missing key gives 1, while words that are wrong in themselves give 2, so a calling script
  // can tell the two apart.
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.err, HasSubstr("Level3Lock"));

  // Text after the digits, one above the largest 32-bit value, nothing at all, and a fraction. The
  // message quotes the value, so the empty one shows as "".
  for (const char* bad : {"12x", "2147483648", "", "1.5"}) {
    const Outcome refused = prefs({"set", "Level2Lock", bad});
    EXPECT_EQ(refused.exitCode, 2) << bad;
    EXPECT_THAT(refused.err, HasSubstr(std::string("\"") + bad + "\""));
  }
  const Outcome badKey = prefs({"set", "Level 2", "1"});
  EXPECT_EQ(badKey.exitCode, 2);
  EXPECT_THAT(badKey.err, HasSubstr("\"Level 2\""));
  EXPECT_EQ(prefs({"get", "Level2Lock"}).out, "1\n") << "a refused write changes nothing";

  EXPECT_EQ(prefs({"reset"}).exitCode, 0);
  const Outcome empty = prefs({"list"});
  // An empty store is a valid result: list prints nothing and still succeeds.
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_THAT(empty.out, IsEmpty());
}

TEST_F(RunnerTest, PrefsReportsAWriteBeyondTheFileSizeLimit) {
  const std::string profile = Path("profile").string();
  // Stored before the limit is set, to have something that the failed write must not destroy.
  ASSERT_EQ(Hangar({"prefs", "--profile", profile, "set", "Level2Lock", "1"}).exitCode, 0);
  // The limit holds for every file the process writes: its messages come through a pipe.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    // A limit of 0 bytes makes the first byte written to a file fail. A pipe is not subject to it.
    const rlimit none{0, 0};
    if (dup2(pipeFds[1], 2) < 0 || setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(126);
    // The limit stays in force across exec. The list of arguments has to end with nullptr, and the
    // name comes twice because the second one is the program's own argv[0].
    execl(HANGAR_BINARY, HANGAR_BINARY, "prefs", "--profile", profile.c_str(), "set", "Level3Lock", "1", nullptr);
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // As long as the parent held this end open, the loop below would wait for more after the child
  // had ended.
  close(pipeFds[1]);
  std::string err;
  char buffer[256];
  // Reads to the end before waiting for the child: a child whose messages had filled the pipe
  // would block and not exit. The loop stops at 0 for the end and at -1 for an error.
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Beyond the limit the kernel also sends SIGXFSZ, which ends a process by default. An ordinary
  // exit with 1 shows that the program outlives the signal and reports the error itself.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
  EXPECT_THAT(err, HasSubstr("could not save"));
  EXPECT_THAT(err, HasSubstr("(write: File too large)"));
  // Run without the limit. The value set before is still there and the refused one is not.
  EXPECT_EQ(Hangar({"prefs", "--profile", profile, "list"}).out, "Level2Lock 1\n");
}

TEST_F(RunnerTest, LintPrintsOneLinePerFault) {
  const Outcome broken = Hangar({"lint", "--content", (kFixtures / "broken").string()});
  // lint prints the faults to stdout as its result and ends with 1. The runner gives 2 for the
  // same content, because there it cannot start.
  EXPECT_EQ(broken.exitCode, 1);
  const std::vector<std::string> lines = Lines(broken.out);
  // One line for each of the three faults that the runner names for this folder, so a doubled or
  // swallowed message changes the count.
  ASSERT_EQ(lines.size(), 3u) << broken.out;
  for (const std::string& line : lines) EXPECT_THAT(line, HasSubstr("0-broken.json: object \""));

  const Outcome settings = Hangar({"lint", "--content", (kFixtures / "bad-settings").string()});
  EXPECT_EQ(settings.exitCode, 1);
  // Two bad fields in the settings, two lines: faults outside the scene files are counted in the
  // same way.
  EXPECT_EQ(Lines(settings.out).size(), 2u) << settings.out;

  const Outcome good = Hangar({"lint", "--content", kContent});
  EXPECT_EQ(good.exitCode, 0) << good.out;
  // The clean summary goes to stdout as well. The number of scenes shows that the folder was
  // really read and not just found empty.
  EXPECT_EQ(good.out, "lint: 2 scenes, no faults\n");
}

}  // namespace
