#pragma once
// What the tests expect of the game's structure, written down once as the
// game's design gives it: the scene at each build index, and the eight levels
// with their stations in play order and the key that finishing each one sets.
// Tests check the game's behaviour against these values; they never read the
// game's own tables for what to expect.
#include <array>
#include <string>
#include <vector>

namespace hangar::expected {

inline constexpr int kSplash = 0, kLoadingScene = 1, kMainMenu = 2, kLevelSelect = 3;
inline constexpr int kMolding = 4, kCutting = 5, kDoorCutting = 6, kWelding = 7, kTyres = 8, kExterior = 9;
inline constexpr int kInterior = 10, kSeats = 11, kEngine = 12, kTesting = 13, kPaint = 14, kFinale = 15;
inline constexpr int kIntro = 16;

struct LevelRoad {
  std::vector<int> stations;   // build indices, in play order
  std::string unlocks;         // the key set to 1 at its end; empty: none
};

// Level n at [n - 1].
inline const std::array<LevelRoad, 8> kLevels = {{
    {{kMolding}, "Level2Lock"},
    {{kCutting, kDoorCutting}, "Level3Lock"},
    {{kWelding}, "Level4Lock"},
    {{kTyres}, "Level5Lock"},
    {{kExterior}, "Level6Lock"},
    {{kInterior, kSeats}, "Level7Lock"},
    {{kEngine, kTesting}, "Level8Lock"},
    {{kPaint, kFinale}, ""},
}};
inline constexpr int kLevelCount = 8;

// The key that opens level n.
inline std::string LockKey(int level) { return "Level" + std::to_string(level) + "Lock"; }

}  // namespace hangar::expected
