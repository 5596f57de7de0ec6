// A short seeded soak of every scene of the content: two minutes of random
// input, the child's pace and the faster one taking turns every 30 s, then the
// built-in player must lead out of the scene. No content fault, no lowered
// level lock, no scene left where the player cannot finish it. The long run
// is `hangar soak` (an hour per scene).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/soak.h"
#include "support/game_road.h"

namespace hangar::app {
namespace {

using ::testing::IsEmpty;

std::vector<int> ContentBuildIndices() {
  std::vector<int> indices;
  for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(HANGAR_CONTENT_DIR) / "scenes")) {
    const std::string name = file.path().filename().string();
    if (name.ends_with(".json")) indices.push_back(std::stoi(name));
  }
  std::sort(indices.begin(), indices.end());
  return indices;
}

SoakOptions ShortSoak(uint32_t seed) {
  SoakOptions options;
  options.contentDir = HANGAR_CONTENT_DIR;
  options.seconds = 120;
  options.paceTurn = 30;
  options.seed = seed;
  return options;
}

class SoakEveryScene : public ::testing::TestWithParam<int> {};

TEST_P(SoakEveryScene, RandomInputBreaksNothingAndTheBuiltInPlayerStillFinishesTheScene) {
  for (uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const SceneSoak soak = SoakScene(ShortSoak(seed), GetParam());
    EXPECT_THAT(soak.problems, IsEmpty());
    EXPECT_NEAR(soak.seconds, 120, 0.02);
    EXPECT_GT(soak.input.presses, 100u) << "both paces pressed";
    EXPECT_GT(soak.input.drags, 0u);
    EXPECT_GE(soak.visits, 1);
    EXPECT_THAT(soak.handOver, ::testing::StartsWith("left for build index "));
  }
}

INSTANTIATE_TEST_SUITE_P(Content, SoakEveryScene, ::testing::ValuesIn(ContentBuildIndices()),
                         [](const auto& info) { return "BuildIndex" + std::to_string(info.param); });

TEST(Soak, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
  using expected::kMolding;
  const SceneSoak first = SoakScene(ShortSoak(7), kMolding);
  const SceneSoak again = SoakScene(ShortSoak(7), kMolding);
  const SceneSoak other = SoakScene(ShortSoak(8), kMolding);
  EXPECT_EQ(first.frames, again.frames);
  EXPECT_EQ(first.input.presses, again.input.presses);
  EXPECT_EQ(first.input.drags, again.input.drags);
  EXPECT_EQ(first.visits, again.visits);
  EXPECT_EQ(first.handOver, again.handOver);
  EXPECT_NE(first.input.presses, other.input.presses);
}

// The subcommand: one line per scene and a total; exit 0 without problems, 2
// for a scene the content does not hold.
TEST(Soak, TheCommandPrintsALinePerSceneAndATotal) {
  struct Case {
    const char* arguments;
    int exitCode;
    std::vector<std::string> starts;   // the lines of its output begin so
  };
  const Case cases[] = {
      {"--scene 4 --scene 0 --seconds 10",
       0,
       {"soak: build index 4: 10 s, 600 frames, ", "soak: build index 0: 10 s, 600 frames, ", "soak: 2 scenes, 1200 frames, "}},
      {"--scene 99", 2, {"hangar: soak: the content has no scene of build index 99"}},
      // Seeds whose random taps once passed the parental gate of the main menu and confirmed
      // "start over" within five minutes: the level locks written down are reported.
      {"--scene 2 --seconds 300 --seed 29", 0, {"soak: build index 2: 300 s, 18000 frames, ", "soak: 1 scenes, 18000 frames, "}},
      {"--scene 2 --seconds 300 --seed 32", 0, {"soak: build index 2: 300 s, 18000 frames, ", "soak: 1 scenes, 18000 frames, "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    FILE* pipe = popen((std::string(HANGAR_BINARY) + " soak " + c.arguments + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> lines(1);
    for (int ch; (ch = std::fgetc(pipe)) != EOF;) {
      if (ch == '\n') {
        lines.emplace_back();
      } else {
        lines.back() += static_cast<char>(ch);
      }
    }
    if (lines.back().empty()) lines.pop_back();
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode);
    ASSERT_EQ(lines.size(), c.starts.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_THAT(lines[i], ::testing::StartsWith(c.starts[i]));
    if (c.exitCode == 0) {
      EXPECT_THAT(lines.back(), ::testing::EndsWith(", 0 scenes with problems"));
    }
  }
}

}  // namespace
}  // namespace hangar::app
