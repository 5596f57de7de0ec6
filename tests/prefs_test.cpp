/*
 * Runs the preference store against real files in a temporary folder and checks both what it
 * returns and the bytes it leaves on disk. Most tests go through a fixture that opens stores on
 * one folder and gathers their log lines, so a second store serves as an independent reader of
 * what the first one wrote. Damage is made by writing bytes straight into the store's file, and a
 * damaged file must turn up unchanged under a numbered name. Other tests set several stores or
 * forked processes on the same file, block its writes, or kill a writer halfway. The parser for
 * numbers, the key check and the choice of the default folder are tested on their own.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world.h"
#include "support/store_text.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using test::Sealed;

// The game's name, which names the store's text.
constexpr std::string_view kName = "little-hangar";

// A file that cannot be opened reads as an empty string, so a test that must tell missing from
// empty asks fs::exists as well.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file in place and not through the store, which is how the tests plant damage.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X characters, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "prefs_test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // The mode is put back first: a test that made the folder read-only may have stopped early, and
  // its files could not be removed then. The error code overload keeps a failed clean-up from
  // throwing.
  void TearDown() override {
    ::chmod(dir_.c_str(), 0755);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Each call makes a new store that reads the file afresh, while the log lines of all of them
  // gather in logs_.
  PrefStore Open() {
    return PrefStore(dir_, kName, [this](const std::string& line) { logs_.push_back(line); });
  }
  fs::path StoreFile() const { return dir_ / "prefs.txt"; }
  fs::path KeptCopy(int n) const { return dir_ / ("prefs.txt.corrupt-" + std::to_string(n)); }
  // Lists what lies beside the store and its lock file, so kept copies and temporary files show up
  // here. An empty list means a write cleaned up after itself.
  std::vector<std::string> OtherFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const fs::path name = entry.path().filename();
      if (name != "prefs.txt" && name != "prefs.txt.lock") names.push_back(name.string());
    }
    return names;
  }

  fs::path dir_;
  std::vector<std::string> logs_;
};

TEST_F(PrefsTest, ValuesSurviveIntoTheNextStore) {
  std::vector<std::pair<std::string, int32_t>> written;
  {
    PrefStore store = Open();
    // The observer is told of each change in the order made, so Level9Lock appears twice among the
    // writes though the file ends up with one line for it.
    store.SetWriteObserver(
        [&](const std::string& key, int32_t value) { written.emplace_back(key, value); });
    EXPECT_TRUE(store.SetInt("Level2Lock", 1));
    EXPECT_TRUE(store.SetInt("Level9Lock", 1));
    EXPECT_TRUE(store.SetInt("ConsentSet", std::numeric_limits<int32_t>::min()));
    EXPECT_TRUE(store.SetInt("a.b-c_D", std::numeric_limits<int32_t>::max()));
    EXPECT_TRUE(store.SetInt("Level9Lock", 0));
  }
  const std::vector<std::pair<std::string, int32_t>> expected_writes = {
      {"Level2Lock", 1}, {"Level9Lock", 1}, {"ConsentSet", std::numeric_limits<int32_t>::min()},
      {"a.b-c_D", std::numeric_limits<int32_t>::max()}, {"Level9Lock", 0}};
  EXPECT_EQ(written, expected_writes);

  PrefStore reopened = Open();
  // The order is that of the bytes, in which capitals come before small letters: "a.b-c_D" follows
  // the Level keys.
  const PrefStore::Values expected = {{"ConsentSet", std::numeric_limits<int32_t>::min()},
                                      {"Level2Lock", 1},
                                      {"Level9Lock", 0},
                                      {"a.b-c_D", std::numeric_limits<int32_t>::max()}};
  EXPECT_EQ(reopened.All(), expected);
  EXPECT_EQ(reopened.file(), StoreFile());
  EXPECT_TRUE(logs_.empty());
  EXPECT_TRUE(OtherFiles().empty());
  // Pins the exact bytes: keys sorted, the last value of Level9Lock only, and a count of 4 after
  // five writes.
  EXPECT_EQ(ReadBytes(StoreFile()), Sealed("ConsentSet -2147483648\nLevel2Lock 1\nLevel9Lock 0\n"
                                           "a.b-c_D 2147483647\n",
                                           4));
}

TEST_F(PrefsTest, TheTextIsNamedAfterTheStoresName) {
  {
    PrefStore store(dir_, "other-game", [this](const std::string& line) { logs_.push_back(line); });
    ASSERT_TRUE(store.SetInt("Level2Lock", 1));
  }
  const std::string text = ReadBytes(StoreFile());
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "other-game-prefs 1\n");
  // The same name must be given again to read the text: a header with another game's name counts
  // as damage, as a case further down shows.
  PrefStore same(dir_, "other-game", [this](const std::string& line) { logs_.push_back(line); });
  EXPECT_EQ(same.GetInt("Level2Lock"), 1);
  EXPECT_TRUE(logs_.empty());
}

TEST_F(PrefsTest, MissingKeysReadTheFallback) {
  PrefStore store = Open();
  ASSERT_TRUE(store.SetInt("Level2Lock", 1));
  EXPECT_EQ(store.GetInt("Level3Lock"), 0);
  EXPECT_EQ(store.GetInt("Level3Lock", 7), 7);
  // Find tells a missing key from one stored as 0, which GetInt with its default fallback cannot.
  EXPECT_EQ(store.Find("Level3Lock"), std::nullopt);
  EXPECT_EQ(store.GetInt("Level2Lock", 7), 1);
}

TEST_F(PrefsTest, MissingFileAndFolderReadEmptyWithoutComplaint) {
  // Two levels are missing, so the first write has to make the parent folder as well.
  const fs::path nested = dir_ / "nested" / "profile";
  const auto log = [this](const std::string& line) { logs_.push_back(line); };
  PrefStore store(nested, kName, log);
  EXPECT_TRUE(store.All().empty());
  EXPECT_TRUE(logs_.empty());
  store.Reload();
  EXPECT_FALSE(fs::exists(dir_ / "nested")) << "a read creates nothing; the first write makes the folder";
  EXPECT_TRUE(store.SetInt("Level4Lock", 1));
  EXPECT_EQ(PrefStore(nested, kName, log).GetInt("Level4Lock"), 1);
}

TEST_F(PrefsTest, ResetEmptiesTheStoreForGood) {
  PrefStore store = Open();
  ASSERT_TRUE(store.SetInt("Level2Lock", 1));
  ASSERT_TRUE(store.SetInt("Level3Lock", 1));
  EXPECT_TRUE(store.Reset());
  EXPECT_TRUE(store.All().empty());
  // A second store reads the file, which shows that the reset reached the disk and not just the
  // first store's memory.
  EXPECT_TRUE(Open().All().empty());
  EXPECT_TRUE(logs_.empty());
}

TEST_F(PrefsTest, InvalidKeysAreRefused) {
  // 64 characters is the longest key allowed; one more is among the refused ones below.
  const std::string longest(64, 'k');
  const std::vector<std::string> valid = {"Level1Lock", "a.b-c_9", longest};
  // Blanks and line breaks would break the "key value" lines of the text, and the two bytes of the
  // accented letter lie outside ASCII.
  const std::vector<std::string> invalid = {"",          longest + "k", "two words", "key=1",
                                            "line\nbreak", "tab\t",       "caf\xc3\xa9", "a/b"};
  for (const std::string& key : valid) EXPECT_TRUE(IsValidPrefKey(key)) << key;
  for (const std::string& key : invalid) EXPECT_FALSE(IsValidPrefKey(key)) << key;

  PrefStore store = Open();
  EXPECT_FALSE(store.SetInt("two words", 1));
  // A refused key leaves one log line and touches neither the memory nor the disk: the file is not
  // even created.
  EXPECT_EQ(logs_.size(), 1u);
  EXPECT_TRUE(store.All().empty());
  EXPECT_FALSE(fs::exists(StoreFile()));
}

TEST(ParseInt32, AcceptsExactlyTheDecimal32BitIntegers) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  // The cases sit on both sides of each limit: 2147483647 is read and 2147483648 is not. Leading
  // zeros are fine and stay decimal, but a plus sign, blanks or anything after the digits make the
  // text no number.
  const Case cases[] = {
      {"0", 0},
      {"1", 1},
      {"-1", -1},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+1", std::nullopt},
      {"12x", std::nullopt},
      {"x12", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.0", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt32(c.text), c.expected) << '"' << c.text << '"';
}

// Sets or clears environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    // The old value is copied into a string because the pointer from getenv may no longer hold
    // after setenv. A null value unsets the name, and a name that was not set is remembered as
    // such.
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // Goes backwards so that a name set twice ends with its first saved value. If HOME was /a and
    // was set to /b and then /c, the saved values are /a and /b, and undoing them from the end
    // leaves /a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DefaultProfileFolder, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg_data_home;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all lead to
  // .local/share under HOME.
  const Case cases[] = {
      {"/data/player", "/data/player/little-hangar"},
      {nullptr, "/home/kid/.local/share/little-hangar"},
      {"", "/home/kid/.local/share/little-hangar"},
      {"relative/data", "/home/kid/.local/share/little-hangar"},
  };
  for (const Case& c : cases) {
    // Made anew in each round, so its destructor puts the environment back before the next case
    // saves it.
    ScopedEnv env;
    env.Set("HOME", "/home/kid");
    env.Set("XDG_DATA_HOME", c.xdg_data_home);
    EXPECT_EQ(DefaultProfileFolder(kName), fs::path(c.expected))
        << (c.xdg_data_home ? c.xdg_data_home : "(unset)");
  }
}

// What a sound two-key store file looks like, for cutting it apart.
std::string SoundFile() { return Sealed("Level2Lock 1\nLevel3Lock 1\n", 2); }

TEST_F(PrefsTest, DamagedFilesAreKeptAsideAndNeverOverwritten) {
  const std::string sound = SoundFile();
  // Also serves as a length: header_only.size() + 5 cuts five characters into the first key line,
  // after "Level".
  const std::string header_only = "little-hangar-prefs 1\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The garbage needs its length of 12 spelled out, as it starts with a zero byte that would end a
  // C string. The checksum case changes the digit just before the last line break to 1 if it was 0
  // and to 0 otherwise, so it differs whatever the checksum is. The cases made with Sealed carry a
  // header and a trailer, which leaves the named fault in the lines or the count.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"cut inside the header", sound.substr(0, 10)},
      {"cut after the header", header_only},
      {"cut inside a key line", sound.substr(0, header_only.size() + 5)},
      {"cut before the trailer", sound.substr(0, sound.rfind("end"))},
      {"cut inside the trailer", sound.substr(0, sound.size() - 4)},
      {"cut before the last line break", sound.substr(0, sound.size() - 1)},
      {"garbage bytes", std::string("\x00\xff\x13garbage\n\x7f", 12)},
      {"checksum digit changed",
       sound.substr(0, sound.size() - 2) + (sound[sound.size() - 2] == '0' ? "1\n" : "0\n")},
      {"value changed under the checksum", [&] {
         std::string edited = sound;
         // "Level3Lock" has 10 characters and a blank follows, so offset 11 is the digit of the
         // value. The trailer stays as it was and no longer fits the lines.
         edited[edited.find("Level3Lock 1") + 11] = '2';
         return edited;
       }()},
      {"duplicate key", Sealed("Level2Lock 1\nLevel2Lock 1\n", 2)},
      {"keys out of order", Sealed("Level3Lock 1\nLevel2Lock 1\n", 2)},
      {"bad key", Sealed("Level 2 1\n", 1)},
      {"value out of range", Sealed("Level2Lock 2147483648\n", 1)},
      {"value not a number", Sealed("Level2Lock one\n", 1)},
      {"bad header", "little-hangar-prefs 2\nend 0 00000000\n"},
      {"count disagrees", Sealed("Level2Lock 1\n", 2)},
      {"text after the trailer", sound + "Level4Lock 1\n"},
      {"windows line breaks", "little-hangar-prefs 1\r\nend 0 00000000\r\n"},
      {"another game's store", "other-game" + sound.substr(sound.find("-prefs 1"))},
  };
  const std::string second_damage = "second damaged copy";

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The kept copies of the case before must go, or this case's copy would not be number 1.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    logs_.clear();

    WriteBytes(StoreFile(), c.bytes);
    PrefStore store = Open();
    EXPECT_TRUE(store.All().empty());
    ASSERT_EQ(logs_.size(), 1u);
    // The reference holds only until the next line is logged, as a growing vector may move its
    // strings. It is not used after the later Open() calls.
    const std::string& line = logs_[0];
    EXPECT_NE(line.find(StoreFile().string() + " is corrupt ("), std::string::npos) << line;
    EXPECT_NE(line.find("kept aside as " + KeptCopy(1).string()), std::string::npos) << line;
    EXPECT_EQ(ReadBytes(KeptCopy(1)), c.bytes);
    // The damaged file was moved and not copied, which is what frees the name for the next write.
    EXPECT_FALSE(fs::exists(StoreFile()));

    // The store goes on working, and a later damaged file takes the next free name.
    ASSERT_TRUE(store.SetInt("Level5Lock", 1));
    EXPECT_EQ(Open().GetInt("Level5Lock"), 1);
    WriteBytes(StoreFile(), second_damage);
    EXPECT_TRUE(Open().All().empty());
    EXPECT_EQ(logs_.size(), 2u);
    // The second damage must not replace the first copy, so both are compared byte for byte.
    EXPECT_EQ(ReadBytes(KeptCopy(1)), c.bytes);
    EXPECT_EQ(ReadBytes(KeptCopy(2)), second_damage);
  }
}

TEST_F(PrefsTest, SoundFileWrittenByHandIsRead) {
  WriteBytes(StoreFile(), SoundFile());
  const PrefStore::Values expected = {{"Level2Lock", 1}, {"Level3Lock", 1}};
  EXPECT_EQ(Open().All(), expected);
  EXPECT_TRUE(logs_.empty());
}

TEST_F(PrefsTest, UnreadableFileIsKeptAside) {
  // A folder with the store's name stands in for a file that cannot be read; this works for root
  // too, whom file permissions would not stop.
  fs::create_directory(StoreFile());
  WriteBytes(StoreFile() / "inside", "kept");
  PrefStore store = Open();
  EXPECT_TRUE(store.All().empty());
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("kept aside as " + KeptCopy(1).string()), std::string::npos) << logs_[0];
  // The folder is moved whole, with what is inside it.
  EXPECT_EQ(ReadBytes(KeptCopy(1) / "inside"), "kept");
  EXPECT_TRUE(store.SetInt("Level2Lock", 1));
  EXPECT_EQ(Open().GetInt("Level2Lock"), 1);
}

// ---------------------------------------------------------------- files that are not stores

TEST_F(PrefsTest, WhatIsNotARegularFileOfSaneSizeIsKeptAsideWithoutWaiting) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  // Opening the FIFO for reading could wait for a writer that does not come, and reading /dev/zero
  // to its end would not finish, so both must be refused by their kind. The link to itself cannot
  // be resolved at all. The last file has 2 << 20 = 2097152 bytes, twice the limit of 1048576.
  const std::vector<Case> cases = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, "unreadable: "},
      {"2 MiB of line breaks", [](const fs::path& p) { WriteBytes(p, std::string(2 << 20, '\n')); },
       "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all takes away a link itself and not what it points to, so /dev/zero is not touched.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    logs_.clear();
    c.make(StoreFile());
    PrefStore store = Open();
    EXPECT_TRUE(store.All().empty());
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find(std::string("is corrupt (") + c.reason), std::string::npos) << logs_[0];
    EXPECT_NE(logs_[0].find("kept aside as " + KeptCopy(1).string()), std::string::npos) << logs_[0];
    // symlink_status looks at the link itself. Following it would fail for the link to itself,
    // though the kept copy is there.
    EXPECT_TRUE(fs::exists(fs::symlink_status(KeptCopy(1))));
    ASSERT_TRUE(store.SetInt("Level2Lock", 1));
    EXPECT_EQ(Open().GetInt("Level2Lock"), 1);
  }
}

TEST_F(PrefsTest, TheSeedStoresAreReadOrKeptAside) {
  const fs::path seeds = fs::path(HANGAR_TEST_FIXTURES) / "fuzz-seeds" / "prefs";
  const struct {
    const char* file;
    const char* reason;  // nullptr: a sound store
  } cases[] = {
      {"sound.txt", nullptr},
      {"cut-before-trailer.txt", "missing trailer"},
      {"duplicate-key.txt", "duplicate key Level2Lock"},
      {"line-breaks.txt", "bad header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    logs_.clear();
    // The store works on a copy, because it moves a damaged file away and the seeds must stay for
    // the next run.
    fs::copy_file(seeds / c.file, StoreFile());
    PrefStore store = Open();
    if (!c.reason) {
      EXPECT_TRUE(logs_.empty());
      EXPECT_EQ(store.GetInt("Level3Lock"), 1);
      // A sound seed leaves no log line, so the checks on the reason below do not apply to it.
      continue;
    }
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find(std::string("is corrupt (") + c.reason), std::string::npos) << logs_[0];
  }
}

// ---------------------------------------------------------------- two writers

TEST_F(PrefsTest, AWriteKeepsTheKeysAnotherWriterSetMeanwhile) {
  PrefStore game = Open();
  ASSERT_TRUE(game.SetInt("Level2Lock", 1));
  // Opened after the game's first write, so this store knows Level2Lock, while the game's copy
  // will not know Level8Lock.
  PrefStore parent = Open();
  ASSERT_TRUE(parent.SetInt("Level8Lock", 1));

  // The game's copy is older than the file; its write changes only its own key.
  ASSERT_TRUE(game.SetInt("Level3Lock", 1));
  const PrefStore::Values all = {{"Level2Lock", 1}, {"Level3Lock", 1}, {"Level8Lock", 1}};
  EXPECT_EQ(Open().All(), all);
  EXPECT_EQ(game.All(), all) << "a write leaves the file as written in memory";

  // A reset is explicit: the game's older copy does not bring the keys back.
  ASSERT_TRUE(parent.Reset());
  EXPECT_EQ(game.GetInt("Level3Lock"), 1) << "the game works from its copy until it reads again";
  ASSERT_TRUE(game.SetInt("Level4Lock", 1));
  // The game's memory still held Level2Lock, Level3Lock and Level8Lock. Only the key being set is
  // laid over the emptied file, so none of the three returns.
  const PrefStore::Values afterReset = {{"Level4Lock", 1}};
  EXPECT_EQ(Open().All(), afterReset);

  ASSERT_TRUE(parent.SetInt("Level6Lock", 1));
  game.Reload();
  const PrefStore::Values reloaded = {{"Level4Lock", 1}, {"Level6Lock", 1}};
  EXPECT_EQ(game.All(), reloaded);
  EXPECT_TRUE(logs_.empty());
}

TEST_F(PrefsTest, ASceneLoadReadsTheStoreAgain) {
  PrefStore game = Open();
  World world;
  // The world is given a pointer to the store, which it reads again when a scene loads.
  world.SetPrefs(&game);
  // A store that lives for this one line writes behind the game's back.
  ASSERT_TRUE(Open().SetInt("Level8Lock", 1));
  EXPECT_EQ(game.GetInt("Level8Lock"), 0);
  world.LoadSceneNow(3);
  EXPECT_EQ(game.GetInt("Level8Lock"), 1);
}

TEST_F(PrefsTest, WritersInParallelLoseNoWrite) {
  // The key names differ by writer and number, W0K0 to W3K39, so a complete file holds 4 * 40 =
  // 160 keys and a lost write shows as a smaller count.
  constexpr int kWriters = 4, kKeysEach = 40;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    // The child must leave through _exit on each path. Were it to return from here, it would run
    // on as a second copy of the test program and its TearDown would delete the folder the others
    // write in.
    if (pid == 0) {
      // Each writer opens the store once and then writes from its ever older copy.
      PrefStore store(dir_, kName, [](const std::string&) {});
      for (int k = 0; k < kKeysEach; ++k)
        if (!store.SetInt("W" + std::to_string(w) + "K" + std::to_string(k), 1)) ::_exit(1);
      ::_exit(0);
    }
    ASSERT_GT(pid, 0);
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    // Each writer is waited for before the file is read, so the count below is taken when no write
    // is under way.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_EQ(Open().All().size(), static_cast<size_t>(kWriters * kKeysEach));
  EXPECT_TRUE(logs_.empty());
}

TEST_F(PrefsTest, FailedWriteKeepsTheChangeForTheSessionAndTheFileAsItWas) {
  PrefStore store = Open();
  ASSERT_TRUE(store.SetInt("Level2Lock", 1));
  int observed = 0;
  store.SetWriteObserver([&](const std::string&, int32_t) { ++observed; });

  const bool root = ::geteuid() == 0;
  const fs::path temp = dir_ / "prefs.txt.tmp";
  if (root) {
    // Permissions do not stop root: a folder where the temporary file belongs does.
    fs::create_directory(temp);
    // With something inside, the folder cannot be removed as an empty one, so it stays in the way
    // of the temporary file.
    WriteBytes(temp / "inside", "in the way");
  } else {
    // Without write permission on the folder no file can be made or renamed in it, while the store
    // file can still be read.
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  }
  // Taken after the way is blocked and before the failing writes, for the comparison below.
  const std::string onDisk = ReadBytes(StoreFile());

  // One change to a stored key and one new key: both must outlast the reload further down.
  EXPECT_FALSE(store.SetInt("Level2Lock", 5));
  EXPECT_FALSE(store.SetInt("Level3Lock", 1));
  EXPECT_EQ(logs_.size(), 2u);
  EXPECT_EQ(observed, 2) << "the changes are in effect";
  EXPECT_TRUE(store.HasUnsavedChanges());
  const PrefStore::Values session = {{"Level2Lock", 5}, {"Level3Lock", 1}};
  EXPECT_EQ(store.All(), session);
  store.Reload();
  EXPECT_EQ(store.All(), session) << "a scene load does not take back what the session reached";
  EXPECT_EQ(ReadBytes(StoreFile()), onDisk);
  EXPECT_EQ(Open().All(), (PrefStore::Values{{"Level2Lock", 1}})) << "another reader sees the file as it was";
  // As root the blocking folder itself would be listed, so the check is made for other users only.
  if (!root) {
    EXPECT_TRUE(OtherFiles().empty()) << "a failed write leaves no temporary file";
  }

  if (root) {
    fs::remove_all(temp);
  } else {
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  }
  logs_.clear();
  // The file gets three changes in one write: this one and the two kept from before, with
  // Level2Lock at 5.
  EXPECT_TRUE(store.SetInt("Level4Lock", 1)) << "the next change writes what was kept";
  EXPECT_FALSE(store.HasUnsavedChanges());
  const PrefStore::Values written = {{"Level2Lock", 5}, {"Level3Lock", 1}, {"Level4Lock", 1}};
  EXPECT_EQ(Open().All(), written);
  EXPECT_TRUE(logs_.empty());
}

// A store in a profile deleted at exit skips the syncs, but not the whole-text replace:
// what it writes is read back, and a write that cannot finish leaves the old text.
TEST_F(PrefsTest, AThrowawayStoreStillReplacesTheTextWhole) {
  const auto log = [this](const std::string& line) { logs_.push_back(line); };
  // Other than in Open(), the durability is given here; the file name and the text stay the same,
  // so an ordinary store can read the result.
  PrefStore store(dir_, kName, log, PrefDurability::Throwaway);
  ASSERT_TRUE(store.SetInt("Level2Lock", 1));
  ASSERT_TRUE(store.SetInt("Level3Lock", 1));
  const PrefStore::Values written = {{"Level2Lock", 1}, {"Level3Lock", 1}};
  EXPECT_EQ(Open().All(), written);
  EXPECT_TRUE(OtherFiles().empty()) << "no temporary file is left";

  // A folder where the temporary file belongs stops the write, for root too.
  const fs::path temp = dir_ / "prefs.txt.tmp";
  // Set up after the two good writes, so there is an old text that the failed write has to leave
  // alone.
  fs::create_directory(temp);
  WriteBytes(temp / "inside", "in the way");
  const std::string onDisk = ReadBytes(StoreFile());
  EXPECT_FALSE(store.SetInt("Level2Lock", 0));
  EXPECT_EQ(ReadBytes(StoreFile()), onDisk);
  EXPECT_EQ(logs_.size(), 1u);
  fs::remove_all(temp);
}

// Starts a writer that counts "Level2Lock" up from `from` as fast as it can until it is killed.
// It reports through `written` once its first write has completed, and exits 1 if a write ever fails.
pid_t StartWriter(const fs::path& dir, int32_t from, int written) {
  const pid_t pid = ::fork();
  // Only the child goes on from here, and it does not come back: it ends by _exit or by the
  // signal.
  if (pid != 0) return pid;
  PrefStore store(dir, kName, [](const std::string&) {});
  if (!store.SetInt("Level2Lock", from)) ::_exit(1);
  const char byte = 1;
  // The byte goes out after the first SetInt has returned true, so whoever reads it knows that
  // `from` is stored. Exit code 2 sets a failed report apart from a failed write.
  if (::write(written, &byte, 1) != 1) ::_exit(2);
  for (int32_t value = from + 1;; ++value) {
    if (!store.SetInt("Level2Lock", value)) ::_exit(1);
  }
}

TEST_F(PrefsTest, KilledWriterNeverLeavesADamagedFile) {
  constexpr int kRounds = 300;
  // A fixed seed gives the same delays from run to run on one library. Where a kill lands within a
  // write still depends on the machine.
  std::mt19937 random(20240611);
  // Up to 3 ms after the first write, so the kills fall at different points of later writes. Over
  // 300 rounds the pauses add up to 0.9 s at most.
  std::uniform_int_distribution<long> delay_ns(0, 3'000'000);
  {
    PrefStore store = Open();
    ASSERT_TRUE(store.SetInt("Level2Lock", 0));
    // The writers do not touch this key. It must come through each round, which shows that a write
    // carries over the keys it did not change.
    ASSERT_TRUE(store.SetInt("Level3Lock", 1));
  }
  int32_t before = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    // Starts one above the last value seen, so that any completed write of this round shows as a
    // larger number.
    const pid_t writer = StartWriter(dir_, before + 1, pipe_fds[1]);
    ASSERT_GT(writer, 0);
    ::close(pipe_fds[1]);
    // The parent has closed its own writing end by now. If the writer ends before it reports, this
    // read returns 0 and does not wait forever.
    char byte = 0;
    const bool wroteOnce = ::read(pipe_fds[0], &byte, 1) == 1;
    ::close(pipe_fds[0]);
    const timespec pause = {0, delay_ns(random)};
    ::nanosleep(&pause, nullptr);
    ::kill(writer, SIGKILL);
    int status = 0;
    // The child is collected before the checks that may end the test, so no process is left behind
    // and the file is at rest when it is read.
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(wroteOnce) << "the writer's first write failed, status " << status;
    // The writer ends by itself only when a write fails, so an ordinary exit here means that one
    // did.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    logs_.clear();
    PrefStore store = Open();
    // An empty log means the file was not found damaged: the kill left either the old text or the
    // new one.
    ASSERT_TRUE(logs_.empty()) << logs_.front();
    const int32_t now = store.GetInt("Level2Lock", -1);
    // If the last value seen was 0, the writer stores 1 before it reports, so at least 1 must be
    // read. If it got as far as 57, the next round starts at 58.
    ASSERT_GT(now, before) << "the writer's completed write is kept";
    ASSERT_EQ(store.GetInt("Level3Lock"), 1);
    ASSERT_EQ(store.All().size(), 2u);
    // One temporary file may be left by the kill. Two would mean that each writer uses a new name
    // and the files pile up.
    ASSERT_LE(OtherFiles().size(), 1u);
    before = now;
  }

  // A temporary file left by a killed writer does not pile up.
  PrefStore store = Open();
  // A complete write after the last kill has to cope with whatever temporary file is still lying
  // there.
  ASSERT_TRUE(store.SetInt("Level2Lock", before + 1));
  EXPECT_LE(OtherFiles().size(), 1u);
  EXPECT_EQ(Open().GetInt("Level2Lock"), before + 1);
}

}  // namespace
}  // namespace hangar
