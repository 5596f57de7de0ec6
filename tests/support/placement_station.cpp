#include "support/placement_station.h"

#include <cmath>
#include <limits>

#include "autoplay/autoplay.h"
#include "support/game_harness.h"

namespace hangar {

float ExactOffset(float p, float target) {
  float offset = target - p;
  for (int k = 0; k < 8 && p + offset != target; ++k)
    offset = std::nextafter(offset, p + offset < target ? std::numeric_limits<float>::infinity()
                                                        : -std::numeric_limits<float>::infinity());
  EXPECT_EQ(p + offset, target) << "no float offset reaches the target exactly";
  return offset;
}

std::vector<std::string> AutoPlayLevel(const std::string& lockKey, double limit) {
  std::vector<std::string> flow;
  GameHarness game({.prefs = {{lockKey, 1}}});
  if (!game.ok()) return flow;
  game.LoadScene(0);
  game.RunSeconds(0.1);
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
    if (leftLevelSelect && game.world().sceneIndex() == 3) break;
  }
  for (const RecordedEvent& e : game.events().all()) {
    if (e.kind == EventKind::Load) flow.push_back("load " + e.text);
    if (e.kind == EventKind::Pref) flow.push_back("pref " + e.text);
  }
  return flow;
}

}  // namespace hangar
