// The files the tools write (`hangar sounds DIR`, `hangar --screenshot DIR`)
// on a full disk, as the process meets it: a file size limit. The tool says
// why and exits 1; every file it leaves is whole, and a file of an earlier run
// that it could not replace stays as it was.
#include <sys/resource.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/limited_run.h"
#include "support/test_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

uint32_t Little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

// A RIFF file is whole when its length is the one its header gives.
bool WholeWav(const std::string& bytes) {
  return bytes.size() >= 44 && bytes.compare(0, 4, "RIFF") == 0 && Little32(bytes, 4) + 8 == bytes.size();
}

// A PNG file is whole when it starts with the signature and ends with the IEND chunk.
bool WholePng(const std::string& bytes) {
  const std::string signature = "\x89PNG\r\n\x1a\n";
  const std::string end("IEND\xae\x42\x60\x82", 8);
  return bytes.size() > signature.size() + end.size() && bytes.compare(0, signature.size(), signature) == 0 &&
         bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
}

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

struct Tool {
  const char* name;
  std::function<std::vector<std::string>(const fs::path& folder)> arguments;
  const char* extension;
  bool (*whole)(const std::string&);
  rlim_t limit;   // bytes a file may grow to: less than the largest file the tool writes
  bool window;    // run by the window program, which a build without SDL2 does not have
};

bool WindowBuilt() { return fs::exists(fs::path(HANGAR_BINARY).parent_path() / "hangar-window"); }

const Tool kTools[] = {
    {"sounds", [](const fs::path& folder) { return std::vector<std::string>{"sounds", folder.string()}; }, ".wav",
     WholeWav, 64 * 1024, false},
    {"screenshots",
     [](const fs::path& folder) {
       return std::vector<std::string>{"--screenshot", folder.string(), "--scene", "0", "--scene", "2"};
     },
     ".png", WholePng, 16 * 1024, true},
};

class FullDiskFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::FreshTestFolder("full_disk_files_test");
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(FullDiskFiles, AFailedWriteLeavesNoPartOfAFile) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    if (tool.window && !WindowBuilt()) continue;
    const fs::path folder = root_ / tool.name;
    const test::RunOutcome run = test::RunHangar(tool.arguments(folder), tool.limit);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("File too large"));
    for (const auto& [name, bytes] : FilesIn(folder)) {
      EXPECT_TRUE(name.ends_with(tool.extension)) << name << " is left over";
      EXPECT_TRUE(tool.whole(bytes)) << name << " is cut short at " << bytes.size() << " bytes";
    }
  }
}

TEST_F(FullDiskFiles, AFileOfAnEarlierRunStaysAsItWasWhenItCannotBeReplaced) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    if (tool.window && !WindowBuilt()) continue;
    const fs::path folder = root_ / tool.name;
    const test::RunOutcome first = test::RunHangar(tool.arguments(folder));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto before = FilesIn(folder);
    ASSERT_FALSE(before.empty());
    const test::RunOutcome full = test::RunHangar(tool.arguments(folder), tool.limit);
    EXPECT_EQ(full.exitCode, 1) << full.err;
    const auto after = FilesIn(folder);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
      const auto found = after.find(name);
      ASSERT_NE(found, after.end()) << name;
      EXPECT_TRUE(found->second == bytes) << name << " changed";
    }
  }
}

}  // namespace
}  // namespace hangar
