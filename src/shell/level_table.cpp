/*
 * Maps level numbers to lock keys and finished stations to what comes next.
 */
#include "shell/level_table.h"

#include "shell/app_constants.h"

namespace hangar {

std::string_view LockKeyOf(int level) { return AppConstants::LevelLocks[static_cast<size_t>(level - 1)]; }

Onward OnwardFrom(int buildIndex) {
  const int level = LevelOf(buildIndex);
  if (level == 0) return {};
  const Level& stations = LevelAt(level);
  // Build index 5 returns 6 to load; index 6 falls through and gets "Level3Lock".
  if (stations.second != 0 && buildIndex == stations.first) return {.loads = stations.second};
  return {.unlockKey = level < kLevelCount ? LockKeyOf(level + 1) : std::string_view{}};
}

}  // namespace hangar
