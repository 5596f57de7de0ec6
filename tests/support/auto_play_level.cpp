/*
 * Plays one level in a harness with its own frame loop and lists the loads and preference writes
 * that result. The splash runs first and its events are cleared, so the list starts with the load
 * of the level select.
 */
#include "support/auto_play_level.h"

#include "autoplay/autoplay.h"
#include "platform/world.h"

namespace hangar {

namespace {
constexpr int kSplash = 0, kLevelSelect = 3;
}  // namespace

::testing::AssertionResult AutoPlayLevel(GameHarness& game, double limitSeconds) {
  game.LoadScene(kSplash);
  game.RunSeconds(0.1);
  game.events().Clear();
  game.LoadScene(kLevelSelect);
  auto player = app::MakeAutoPlayer();
  if (!player) return ::testing::AssertionFailure() << "this build has no built-in player";
  const double end = game.world().gameTime() + limitSeconds;
  bool leftLevelSelect = false;
  while (game.world().gameTime() < end && !player->finished()) {
    player->BeforeFrame(game.world());
    game.world().Frame(GameHarness::kFrame);
    // The run starts at the level select, so a return counts only after some other scene was
    // current. Checking after each frame lets a return on the very last frame still succeed.
    if (game.world().sceneIndex() != kLevelSelect) leftLevelSelect = true;
    if (leftLevelSelect && game.world().sceneIndex() == kLevelSelect) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "not back at the level select: " << player->summary();
}

std::vector<std::string> LoadsAndPrefs(const GameHarness& game) {
  std::vector<std::string> flow;
  for (const RecordedEvent& e : game.events().all()) {
    if (e.kind == EventKind::Load) flow.push_back("load " + e.text);
    if (e.kind == EventKind::Pref) flow.push_back("pref " + e.text);
  }
  return flow;
}

}  // namespace hangar
