// The preference store through the hangar executable when something stands in
// the way of a write: the store's size limit, a lock another process holds, a
// full disk (a file size limit on the process). The store on disk stays whole,
// and the game keeps what the player reached.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "support/limited_run.h"
#include "support/store_text.h"
#include "support/test_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string kGameContent = HANGAR_CONTENT_DIR;
using Outcome = test::RunOutcome;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every run of the executable goes through here. Leaving out the limit passes an empty optional,
// which is not the same as 0: only the full disk test gives a number.
Outcome Hangar(const std::vector<std::string>& args, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  return test::RunHangar(args, fileSizeLimit);
}

// Each test starts with an existing, empty profile folder, and the whole folder is removed
// afterwards. Prefs puts the subcommand and profile path ahead of its arguments, so a test names
// only the action, such as "set", and cannot touch another profile.
class StoreTroubleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshTestFolder("store_trouble_test");
    fs::create_directories(profile());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path profile() const { return folder_ / "profile"; }
  fs::path store() const { return profile() / "prefs.txt"; }
  Outcome Prefs(std::vector<std::string> args) const {
    args.insert(args.begin(), {"prefs", "--profile", profile().string()});
    return Hangar(args);
  }

  fs::path folder_;
};

TEST_F(StoreTroubleTest, ASetThatWouldOutgrowTheReadLimitIsRefusedAndTheStoreKept) {
  // A sound text of as many 64-character keys as the limit holds.
  const auto [lines, count] = test::LinesFillingUpTo(kMaxPrefStoreBytes);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next line reads it back.
  std::ofstream(store(), std::ios::binary) << test::Sealed(lines, count);
  const std::string full = ReadFile(store());

  const Outcome refused = Prefs({"set", std::string(64, 'z'), "1"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err, HasSubstr("could not save " + store().string()));
  EXPECT_THAT(refused.err, HasSubstr("more than the 1048576 it may hold"));
  EXPECT_EQ(ReadFile(store()), full);

  const Outcome listed = Prefs({"list"});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_THAT(listed.err, IsEmpty()) << "the store is still read whole";
  // The list prints one line per preference, so the newlines must equal the number of lines the
  // store was filled with.
  EXPECT_EQ(static_cast<size_t>(std::count(listed.out.begin(), listed.out.end(), '\n')), count);

  // The key is 6 + 58 = 64 characters long, like the filling ones, and has to be one of them: a
  // new key would be refused as the one of z's was.
  EXPECT_EQ(Prefs({"set", "100000" + std::string(58, 'x'), "5"}).exitCode, 0) << "a change in place still fits";
  EXPECT_EQ(Prefs({"reset"}).exitCode, 0);
  EXPECT_EQ(Prefs({"set", "Level2Lock", "1"}).exitCode, 0);
}

// Holds the store's lock in a second process until Release.
class LockHolder {
 public:
  // Forks a child that takes the lock and reports over one pipe with a single byte; the other pipe
  // carries no data, its closing is the signal to let go. The constructor returns once the byte
  // has come or the pipe has ended, so held() is settled by then.
  explicit LockHolder(const fs::path& lockFile) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      // A pipe ends only when every copy of its write end is closed. If the child kept this one,
      // its read below would wait for ever.
      close(release_[1]);
      const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
      // This waits while another process has the lock. On failure the child leaves without sending
      // its byte, and _exit keeps it from running the exit handlers copied from the test process.
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(2);
      char ignored;
      while (read(release_[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    // With the parent's own copy closed, a child that dies early ends the pipe, so the read below
    // returns 0 and held_ stays false instead of the test hanging.
    close(ready[1]);
    close(release_[0]);
    char byte = 0;
    held_ = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~LockHolder() { Release(); }
  bool held() const { return held_; }
  void Release() {
    if (pid_ <= 0) return;
    close(release_[1]);
    // The child's exit closes its descriptor and so drops the lock. Waiting for that exit means
    // the lock is free when Release returns; the reset of pid_ then makes the destructor's second
    // call do nothing.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool held_ = false;
};

TEST_F(StoreTroubleTest, AHeldLockStopsTheWriterAfterAFewSecondsNamingTheLock) {
  ASSERT_EQ(Prefs({"set", "Level2Lock", "1"}).exitCode, 0);
  const std::string before = ReadFile(store());
  LockHolder holder(profile() / "prefs.txt.lock");
  ASSERT_TRUE(holder.held());

  for (const std::vector<std::string>& write : {std::vector<std::string>{"set", "Level3Lock", "1"}, {"reset"}}) {
    const Outcome stopped = Prefs(write);
    EXPECT_EQ(stopped.exitCode, 1) << write[0];
    EXPECT_THAT(stopped.err, HasSubstr((profile() / "prefs.txt.lock").string() + " is held by another process"));
    EXPECT_EQ(ReadFile(store()), before);
  }
  const Outcome read = Prefs({"get", "Level2Lock"});
  EXPECT_EQ(read.exitCode, 0) << "a read needs no lock";
  EXPECT_EQ(read.out, "1\n");

  // The game: the change is kept while the lock is held and written once it is free.
  std::vector<std::string> logs;
  PrefStore game(profile(), "little-hangar", [&logs](const std::string& line) { logs.push_back(line); });
  EXPECT_FALSE(game.SetInt("Level3Lock", 1));
  EXPECT_EQ(game.GetInt("Level3Lock"), 1);
  EXPECT_TRUE(game.HasUnsavedChanges());
  holder.Release();
  // Saving Level4Lock also writes the Level3Lock change kept from the failed save, which is why
  // the list below shows all three keys.
  EXPECT_TRUE(game.SetInt("Level4Lock", 1));
  EXPECT_FALSE(game.HasUnsavedChanges());
  EXPECT_EQ(Prefs({"list"}).out, "Level2Lock 1\nLevel3Lock 1\nLevel4Lock 1\n");
  // Only the failed save logs a line; the one that succeeds adds none.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_THAT(logs[0], HasSubstr("keeping the change for this session"));
}

TEST_F(StoreTroubleTest, OnAFullDiskTheAutoplayStillOpensEveryLevel) {
  // No file may grow at all: every save fails at its first byte.
  const Outcome run = Hangar({"--headless", "--content", kGameContent, "--profile", profile().string(), "--autoplay"}, 0);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("could not save"));
  EXPECT_THAT(run.err, Not(HasSubstr("did not open")));
  EXPECT_FALSE(fs::exists(store())) << "nothing was written";
}

TEST_F(StoreTroubleTest, AReadCreatesNothing) {
  // Two missing folders deep, so that the check on the upper one also catches a read that creates
  // just the parent.
  const fs::path fresh = folder_ / "fresh" / "profile";
  for (const std::vector<std::string>& read : {std::vector<std::string>{"list"}, {"get", "Level2Lock"}}) {
    std::vector<std::string> args{"prefs", "--profile", fresh.string()};
    args.insert(args.end(), read.begin(), read.end());
    const Outcome run = Hangar(args);
    EXPECT_THAT(run.out, IsEmpty()) << read[0];
    EXPECT_FALSE(fs::exists(folder_ / "fresh")) << read[0];
  }
  EXPECT_EQ(Prefs({"list"}).exitCode, 0);
  EXPECT_FALSE(fs::exists(profile() / "prefs.txt.lock"));
}

}  // namespace
}  // namespace hangar
