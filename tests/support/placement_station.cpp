/*
 * Lets the built-in player run from the level select and turns the recorded loads and preference
 * writes into a list of lines.
 */
#include "support/placement_station.h"


#include "autoplay/autoplay.h"
#include "support/game_harness.h"

namespace hangar {

std::vector<std::string> AutoPlayLevel(const std::string& lockKey, double limit) {
  std::vector<std::string> flow;
  GameHarness game({.prefs = {{lockKey, 1}}});
  if (!game.ok()) return flow;
  game.LoadScene(0);
  game.RunSeconds(0.1);
  // Drops what scene 0 recorded, so the flow begins with the load of scene 3.
  game.events().Clear();
  game.LoadScene(3);
  auto player = app::MakeAutoPlayer();
  EXPECT_NE(player, nullptr) << "this build has the built-in player";
  if (!player) return flow;
  const double end = game.world().gameTime() + limit;
  bool leftLevelSelect = false;
  while (game.world().gameTime() < end && !player->finished()) {
    player->BeforeFrame(game.world());
    game.world().Frame(GameHarness::kFrame);
    if (game.world().sceneIndex() != 3) leftLevelSelect = true;
    // The run starts in scene 3, so without the flag this would stop after the first frame.
    if (leftLevelSelect && game.world().sceneIndex() == 3) break;
  }
  for (const RecordedEvent& e : game.events().all()) {
    if (e.kind == EventKind::Load) flow.push_back("load " + e.text);
    if (e.kind == EventKind::Pref) flow.push_back("pref " + e.text);
  }
  return flow;
}

}  // namespace hangar
