/*
 * Steps a world and the built-in player together, one frame at a time, until a condition holds.
 * AutoPlayLevel prepares the harness and gives RunPlayer its stop condition, then asks the same
 * condition again for the verdict, since RunPlayer does not say why it stopped. LoadsAndPrefs
 * turns the events left in the harness into lines a test can compare.
 */
#include "support/auto_play.h"

#include "platform/world.h"
#include "support/game_road.h"

namespace hangar {

namespace {
using expected::kSplash;
using expected::kLevelSelect;
}  // namespace

void RunPlayer(World& world, app::AutoPlayer& player, double limitSeconds, const std::function<bool()>& done) {
  const double end = world.gameTime() + limitSeconds;
  while (world.gameTime() < end && !player.finished() && !done()) {
    player.BeforeFrame(world);
    world.Frame(GameHarness::kFrame);
  }
}

::testing::AssertionResult AutoPlayLevel(GameHarness& game, double limitSeconds) {
  game.LoadScene(kSplash);
  game.RunSeconds(0.1);
  game.events().Clear();
  game.LoadScene(kLevelSelect);
  auto player = app::MakeAutoPlayer();
  if (!player) return ::testing::AssertionFailure() << "this build has no built-in player";
  World& world = game.world();
  // The run begins at the level select, so being there counts only after another scene has been
  // seen; otherwise the loop would stop before its first frame.
  bool leftLevelSelect = false;
  auto backAtTheLevelSelect = [&] {
    if (world.sceneIndex() != kLevelSelect) leftLevelSelect = true;
    return leftLevelSelect && world.sceneIndex() == kLevelSelect;
  };
  RunPlayer(world, *player, limitSeconds, backAtTheLevelSelect);
  if (backAtTheLevelSelect()) return ::testing::AssertionSuccess();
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
