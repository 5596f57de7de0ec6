#pragma once
// The structure of the game in one place: the build indices the code loads by
// number, the eight levels with their stations in play order, the key that
// opens each level, and where each station's next button leads.
//
// A level's button on the level select passes the build index of its first
// station on (scene content); the station's next button then leads to the
// level's second station, or back to the level select with the key of the
// level after it set. Finishing the last level opens nothing.
#include <array>
#include <string_view>

namespace hangar {

// Scenes the code loads by build index.
inline constexpr int kSplash = 0;
inline constexpr int kLoadingScene = 1;
inline constexpr int kMainMenu = 2;
inline constexpr int kLevelSelect = 3;
inline constexpr int kIntro = 16;

// The stations of a level by build index, in play order.
struct Level {
  int first = 0;
  int second = 0;   // 0: a level of one station
};

inline constexpr int kLevelCount = 8;
// Level n is kLevelTable[n - 1].
inline constexpr std::array<Level, kLevelCount> kLevelTable{{{4}, {5, 6}, {7}, {8}, {9}, {10, 11}, {12, 13}, {14, 15}}};

// The finale: the second station of the last level.
inline constexpr int kFinale = kLevelTable[kLevelCount - 1].second;

// Level n (1 .. kLevelCount).
constexpr const Level& LevelAt(int level) { return kLevelTable[static_cast<size_t>(level - 1)]; }

// The level whose station stands at `buildIndex`; 0 for a scene of no level
// (the shell's scenes and the intro).
constexpr int LevelOf(int buildIndex) {
  for (int level = 1; level <= kLevelCount; ++level)
    if (buildIndex != 0 && (LevelAt(level).first == buildIndex || LevelAt(level).second == buildIndex)) return level;
  return 0;
}

// The preference key that opens level n ("Level2Lock"); it reads 1 once open.
std::string_view LockKeyOf(int level);

// Where a station's next button leads: the key it sets to 1 (empty: none) and the build index it loads.
struct Onward {
  std::string_view unlockKey{};
  int loads = kLevelSelect;
};
// The first station of a two-station level leads to the second; any other
// station (or the intro) back to the level select, opening the next level
// when it ends one.
Onward OnwardFrom(int buildIndex);

}  // namespace hangar
