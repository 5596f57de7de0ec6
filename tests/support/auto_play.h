#pragma once
// The built-in player in tests: run frame by frame as the headless runner
// runs it, and one level played whole in a GameHarness, from the level select
// (entered after the splash, so that the advertising service is there)
// through the level's stations, back to the level select.
//
//   GameHarness game({.prefs = {{"Level4Lock", 1}}});
//   ASSERT_TRUE(game.ok());
//   ASSERT_TRUE(AutoPlayLevel(game, 60));
//   EXPECT_THAT(LoadsAndPrefs(game), ElementsAre("load 3", "load 1", "load 8", "pref Level5Lock 1", "load 3"));
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "support/game_harness.h"

namespace hangar {

// Runs `player` and the world frame by frame until the player finishes,
// `done` holds (asked before each frame) or `limitSeconds` of game time pass.
void RunPlayer(World& world, app::AutoPlayer& player, double limitSeconds,
               const std::function<bool()>& done = [] { return false; });

// Plays until the player is back at the level select; fails with the
// player's summary when it gives up or `limitSeconds` of game time pass first.
// Only what comes after the splash is left in the harness's events.
::testing::AssertionResult AutoPlayLevel(GameHarness& game, double limitSeconds);

// The build indices loaded and the preferences written, in order, as "load N" and "pref KEY V".
std::vector<std::string> LoadsAndPrefs(const GameHarness& game);

}  // namespace hangar
