#pragma once
// One level played whole by the built-in player, in a GameHarness: from the
// level select (entered after the splash, so that the advertising service is
// there) through the level's stations, back to the level select.
//
//   GameHarness game({.prefs = {{"Level4Lock", 1}}});
//   ASSERT_TRUE(game.ok());
//   ASSERT_TRUE(AutoPlayLevel(game, 60));
//   EXPECT_THAT(LoadsAndPrefs(game), ElementsAre("load 3", "load 1", "load 8", "pref Level5Lock 1", "load 3"));
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_harness.h"

namespace hangar {

// Plays until the player is back at the level select; fails with the
// player's summary when it gives up or `limitSeconds` of game time pass first.
// Only what comes after the splash is left in the harness's events.
::testing::AssertionResult AutoPlayLevel(GameHarness& game, double limitSeconds);

// The build indices loaded and the preferences written, in order, as "load N" and "pref KEY V".
std::vector<std::string> LoadsAndPrefs(const GameHarness& game);

}  // namespace hangar
