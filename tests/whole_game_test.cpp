// The whole game played by the built-in player through the binary, as
// `hangar --headless --autoplay` runs it: from a fresh profile, splash, menu,
// level select, every level in order, the finale and home, at 30 and at 60
// frames a second. The road is checked event by event: every load, every lock
// written, and what the store holds afterwards.
//
// Levels whose scenes the content does not hold yet are left out: the levels
// that are there are played in runs of consecutive levels, each run from a
// profile that has the levels before it open. With every scene there, that is
// one run from a fresh profile through all eight levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/prefs.h"
#include "session/game_name.h"
#include "session/temp_folder.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

using expected::kFinale;
using expected::kLevelCount;
using expected::kLevels;
using expected::kLevelSelect;
using expected::kLoadingScene;
using expected::kMainMenu;
using expected::kSplash;
using expected::LockKey;

bool HasScene(int buildIndex) {
  for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(HANGAR_CONTENT_DIR) / "scenes"))
    if (file.path().filename().string().starts_with(std::to_string(buildIndex) + "-")) return true;
  return false;
}

bool LevelIsThere(int level) {
  for (int index : kLevels[static_cast<size_t>(level - 1)].stations)
    if (!HasScene(index)) return false;
  return true;
}

// Consecutive levels whose scenes are all there: {first, last}.
std::vector<std::pair<int, int>> RunsOfLevels() {
  std::vector<std::pair<int, int>> runs;
  for (int level = 1; level <= kLevelCount; ++level) {
    if (!LevelIsThere(level)) continue;
    if (!runs.empty() && runs.back().second == level - 1) {
      runs.back().second = level;
    } else {
      runs.push_back({level, level});
    }
  }
  return runs;
}

struct Played {
  int exitCode = -1;
  std::vector<std::string> flow;     // "load N" and "pref KEY VALUE", in order
  std::vector<std::string> faults;   // "content fault: ..." lines
  std::string summary;               // the line after "autoplay: "
};

Played Autoplay(const std::filesystem::path& profile, int fps) {
  Played run;
  const std::string command = std::string(HANGAR_BINARY) + " --headless --autoplay --trace --fps " +
                              std::to_string(fps) + " --profile '" + profile.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string line;
  const auto take = [&run](const std::string& text) {
    if (text.starts_with("autoplay: ")) run.summary = text.substr(10);
    if (text.starts_with("content fault: ")) run.faults.push_back(text);
    const size_t blank = text.find(' ');
    if (!text.starts_with("t=") || blank == std::string::npos) return;
    const std::string event = text.substr(blank + 1);
    if (event.starts_with("load ") || event.starts_with("pref ")) run.flow.push_back(event);
  };
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    take(line);
    line.clear();
  }
  take(line);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Load(int index) { return "load " + std::to_string(index); }

// The road from the splash through levels first..last, and on into the next
// level's first scene when that level is not there yet.
std::vector<std::string> ExpectedFlow(int first, int last) {
  std::vector<std::string> flow = {Load(kSplash), Load(kMainMenu), Load(kLoadingScene), Load(kLevelSelect)};
  for (int level = first; level <= last; ++level) {
    const expected::LevelRoad& road = kLevels[static_cast<size_t>(level - 1)];
    flow.push_back(Load(kLoadingScene));
    for (int index : road.stations) flow.push_back(Load(index));
    if (!road.unlocks.empty()) {
      flow.push_back("pref " + road.unlocks + " 1");
      flow.push_back(Load(kLevelSelect));
    }
  }
  if (last < kLevelCount) {
    flow.push_back(Load(kLoadingScene));
    flow.push_back(Load(kLevels[static_cast<size_t>(last)].stations.front()));
  } else {
    flow.push_back(Load(kSplash));   // home from the finale
  }
  return flow;
}

std::string LevelList(int first, int last) {
  std::string list = first == last ? "finished level " : "finished levels ";
  for (int level = first; level <= last; ++level) list += (level == first ? "" : ", ") + std::to_string(level);
  return list + "; ";
}

class WholeGame : public ::testing::TestWithParam<int> {};

TEST_P(WholeGame, TheBuiltInPlayerFinishesEveryLevelInOrderAndGoesHomeFromTheFinale) {
  const int fps = GetParam();
  const auto runs = RunsOfLevels();
  ASSERT_FALSE(runs.empty()) << "the content holds at least level 1";
  if (runs.size() > 1 || runs.front() != std::pair{1, kLevelCount}) {
    std::string missing;
    for (int level = 1; level <= kLevelCount; ++level)
      if (!LevelIsThere(level)) missing += " " + std::to_string(level);
    std::printf("levels without all their scenes yet:%s; the others are played in runs\n", missing.c_str());
  }
  for (const auto& [first, last] : runs) {
    SCOPED_TRACE("levels " + std::to_string(first) + " to " + std::to_string(last));
    std::string error;
    const auto profile = app::TemporaryFolder::Create(error);
    ASSERT_NE(profile, nullptr) << error;
    {
      PrefStore prefs(profile->path(), app::kGameName, [](const std::string& line) { ADD_FAILURE() << line; });
      for (int level = 2; level <= first; ++level) ASSERT_TRUE(prefs.SetInt(LockKey(level), 1));
    }

    const Played run = Autoplay(profile->path(), fps);

    EXPECT_EQ(run.exitCode, 0) << run.summary;
    EXPECT_THAT(run.flow, ElementsAreArray(ExpectedFlow(first, last)));
    EXPECT_THAT(run.summary, ::testing::StartsWith(LevelList(first, last)));
    EXPECT_THAT(run.summary, HasSubstr(" game time "));
    if (last == kLevelCount) {
      EXPECT_THAT(run.summary, HasSubstr("reached the finale and went home to the splash"));
      EXPECT_THAT(run.flow, ::testing::Contains(Load(kFinale)));
      EXPECT_THAT(run.faults, ::testing::IsEmpty());
    } else {
      const int next = kLevels[static_cast<size_t>(last)].stations.front();
      EXPECT_THAT(run.summary, HasSubstr("level " + std::to_string(last + 1) + " goes on to build index " +
                                         std::to_string(next) + ", which has no scene content yet"));
      EXPECT_THAT(run.faults,
                  ElementsAreArray({"content fault: no scene file for build index " + std::to_string(next)}));
    }

    PrefStore after(profile->path(), app::kGameName, [](const std::string& line) { ADD_FAILURE() << line; });
    for (int level = 2; level <= std::min(last + 1, kLevelCount); ++level)
      EXPECT_EQ(after.GetInt(LockKey(level)), 1) << level;
    for (int level = last + 2; level <= kLevelCount; ++level) EXPECT_EQ(after.Find(LockKey(level)), std::nullopt) << level;
  }
}

INSTANTIATE_TEST_SUITE_P(AtFramesPerSecond, WholeGame, ::testing::Values(30, 60),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace
}  // namespace hangar
