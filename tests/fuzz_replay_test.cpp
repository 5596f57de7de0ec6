// Replays saved fuzz inputs through the five readers in the normal build (and
// under the sanitizers in CI): every crash the fuzzers found
// (tests/fixtures/fuzz-crashes/<reader>/), the hand-made reproducers
// (tests/fixtures/fuzz-seeds/<reader>/) and the seed files the fuzzers start
// from. A reader that breaks its promise traps and fails the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzz/readers.h"

namespace hangar::fuzz {
namespace {

namespace fs = std::filesystem;

struct Reader {
  const char* name;
  void (*read)(const uint8_t*, size_t);
  std::vector<fs::path> seeds;   // files or folders of the shipped content
};

std::vector<Reader> Readers() {
  const fs::path content = HANGAR_CONTENT_DIR;
  const fs::path fixtures = HANGAR_TEST_FIXTURES;
  return {{"scene_content", SceneContent, {content / "scenes", fixtures / "content", fixtures / "runner"}},
          {"json_tree", JsonTree, {content / "scenes", content / "settings.json", fixtures / "content"}},
          {"settings", SettingsFile, {content / "settings.json", fixtures / "runner"}},
          {"prefs", PrefsFile, {}},
          {"input_script", InputScript, {content.parent_path() / "scripts" / "examples"}}};
}

std::vector<fs::path> FilesUnder(const fs::path& place) {
  std::vector<fs::path> files;
  if (fs::is_regular_file(place)) return {place};
  if (!fs::is_directory(place)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(place))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

std::vector<uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzReplay, EverySavedInputPassesThroughItsReader) {
  const fs::path fixtures = HANGAR_TEST_FIXTURES;
  for (const Reader& reader : Readers()) {
    std::vector<fs::path> places = reader.seeds;
    places.push_back(fixtures / "fuzz-crashes" / reader.name);
    places.push_back(fixtures / "fuzz-seeds" / reader.name);
    size_t replayed = 0;
    for (const fs::path& place : places) {
      for (const fs::path& file : FilesUnder(place)) {
        SCOPED_TRACE(file.string());
        const std::vector<uint8_t> bytes = Bytes(file);
        reader.read(bytes.data(), bytes.size());
        ++replayed;
      }
    }
    if (reader.seeds.empty()) continue;
    EXPECT_GT(replayed, 0u) << reader.name << " has seed files";
  }
}

// Inputs a reader must take in its stride: nothing, a lone byte, no final line
// break, bytes that are not text, a number too long for any type, deep nesting.
TEST(FuzzReplay, EdgeInputsPassThroughEveryReader) {
  const std::vector<std::string> inputs = {"", "\n", "{", "[", "\xff\xfe\x00\x01", "at 1e400 tap 0 0",
                                           "at 1 tap 1e39 -1e39\n", "{\"objects\": [{\"name\": \"a\", \"parent\": \"a\"}]}",
                                           std::string(5000, '[') + std::string(5000, ']'),
                                           "little-hangar-prefs 1\nend 0 00000000\n"};
  for (const Reader& reader : Readers()) {
    for (const std::string& input : inputs) {
      SCOPED_TRACE(std::string(reader.name) + ": " + input.substr(0, 40));
      reader.read(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
  }
}

// Found by fuzzing both readers: a number too large for a double ended the
// program with an uncaught exception. It is one content error now.
TEST(FuzzReplay, ANumberTooLargeForADoubleIsAContentErrorNotACrash) {
  const uint8_t scene[] = "{\"objects\": 1e999}";
  const auto parsed = ParseScene(WriteInput(scene, sizeof scene - 1, "4-overflow.json"), ComponentRegistry());
  ASSERT_TRUE(std::holds_alternative<std::vector<ContentError>>(parsed));
  EXPECT_THAT(std::get<std::vector<ContentError>>(parsed).front().message, ::testing::HasSubstr("number overflow"));

  const uint8_t settings[] = "{\"ads.latency\": [1e999]}";
  const auto read = Settings::Parse(WriteInput(settings, sizeof settings - 1, "settings.json"));
  ASSERT_TRUE(std::holds_alternative<std::vector<ContentError>>(read));
  EXPECT_THAT(std::get<std::vector<ContentError>>(read).front().message, ::testing::HasSubstr("invalid JSON"));
}

}  // namespace
}  // namespace hangar::fuzz
