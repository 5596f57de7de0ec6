// How a locked level looks on the real level select: its tile is dimmed under
// its padlock, an open one is not, and a tapped padlock shakes plainly enough
// to be seen (several pixels at 1280x720), then rests where it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "support/game_harness.h"

namespace hangar {
namespace {

// The distance at which a frame counts as plainly away from rest; the widest swing has to reach
// twice this, 12 pixels.
constexpr float kPlainShakePixels = 6;   // at 1280x720

TEST(LockedLevelLook, ALockedTileIsDimmedUnderItsPadlockAndAnOpenOneIsNot) {
  const struct {
    const char* what;
    std::map<std::string, int32_t> prefs;
    int level;
    bool dimmed;
  } cases[] = {
      {"a fresh profile: level 2 locked", {}, 2, true},
      {"a fresh profile: level 8 locked", {}, 8, true},
      {"level 2 opened", {{"Level2Lock", 1}}, 2, false},
      {"level 3 still locked after level 2 opened", {{"Level2Lock", 1}}, 3, true},
      {"every level opened: level 8", {{"Level8Lock", 1}}, 8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case, so the preferences of one case cannot open a level in another.
    GameHarness game({.prefs = c.prefs});
    ASSERT_TRUE(game.ok());
    game.LoadScene(3);
    game.RunSeconds(0.2);
    const std::string n = std::to_string(c.level);
    // The object names mislead: "lock2" is the tile of level 2, and its padlock is "jindra2".
    const Sprite& tile = *game.Named("lock" + n).sprite();
    const Sprite& shade = *game.Named("shade" + n).sprite();
    const Sprite& padlock = *game.Named("jindra" + n).sprite();
    EXPECT_EQ(padlock.color.a, c.dimmed ? 1 : 0);
    EXPECT_EQ(shade.color.a, padlock.color.a) << "the shade shows exactly while the padlock does";
    // Equal sorting orders pass here and in the next check; only a shade behind its tile or in
    // front of its padlock fails.
    EXPECT_GE(shade.sortingOrder, tile.sortingOrder) << "over the tile";
    EXPECT_LE(shade.sortingOrder, padlock.sortingOrder) << "under the padlock";
  }
}

TEST(LockedLevelLook, ATappedPadlockShakesByAtLeastSixPixelsAndComesToRest) {
  GameHarness game;
  ASSERT_TRUE(game.ok());
  // Set before any position is converted, because WorldToScreen depends on the screen size and the
  // thresholds are pixels at this size.
  game.world().screen().width = 1280;
  game.world().screen().height = 720;
  game.LoadScene(3);
  game.RunSeconds(0.5);
  const Object& padlock = game.Named("jindra5");
  const Vec2 home = game.world().WorldToScreen(padlock.WorldPosition());
  const Vec3 button = game.Named("lock5").WorldPosition();
  game.finger().Tap({button.x - 0.5f, button.y + 0.3f});   // on the level's digit, away from the padlock
  // Proves that the tap reached the locked level. Without this, a missed tap would look like a
  // padlock that does not shake.
  ASSERT_EQ(game.events().Count(EventKind::Sound, "locked play"), 1u);
  float widest = 0;
  int plainFrames = 0;
  for (int frame = 0; frame < 30; ++frame) {
    game.world().Frame(GameHarness::kFrame);
    const Vec2 now = game.world().WorldToScreen(padlock.WorldPosition());
    // The straight distance, so a shake in any direction counts: 6 pixels across and 8 up make 10.
    const float away = std::hypot(now.x - home.x, now.y - home.y);
    widest = std::max(widest, away);
    if (away >= kPlainShakePixels) ++plainFrames;
  }
  EXPECT_GE(widest, kPlainShakePixels * 2);
  // The plain frames are a total over the 30 sampled ones and need not be consecutive, since a
  // shake passes through its resting place between swings.
  EXPECT_GE(plainFrames, 4) << "more than a flicker: several frames stand plainly away";
  game.RunSeconds(0.5);
  const Vec2 rest = game.world().WorldToScreen(padlock.WorldPosition());
  // Compared with the position before the tap, so a shake that leaves the padlock displaced fails.
  EXPECT_NEAR(rest.x, home.x, 0.01);
  EXPECT_NEAR(rest.y, home.y, 0.01);
  EXPECT_EQ(game.Named("shade5").sprite()->color.a, 1) << "the tile stays dimmed";
}

}  // namespace
}  // namespace hangar
