// The intro (build index 16) on the real scene content, watched as a child
// would: from the level select's story button through the door opening, the
// man's walk and the text to the next button, and back to the level select.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "kit/tap_button.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "shell/game_manager.h"
#include "support/auto_play.h"
#include "support/game_harness.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kFrame = GameHarness::kFrame;
using expected::kLevelSelect;
using expected::kLoadingScene;
using expected::kIntro;
constexpr const char* kClosingLine = " Next Button Comes in the Scene 0 ... Animation ";
const Vec2 kManStops{-1.048f, -0.776f};
const Vec2 kNextLands{3.85f, 0.53f};

const std::map<std::string, int32_t> kAllOpen = {{"Level2Lock", 1}, {"Level3Lock", 1}, {"Level4Lock", 1},
                                                 {"Level5Lock", 1}, {"Level6Lock", 1}, {"Level7Lock", 1},
                                                 {"Level8Lock", 1}};

// The app's own wiring on the real content, every event recorded.
class Game : public GameHarness {
 public:
  explicit Game(const std::map<std::string, int32_t>& prefs = {}) : GameHarness({.prefs = prefs}) {}

  // The intro on its own; its script starts on the first frame.
  void OpenIntro() {
    LoadScene(kIntro);
    finger().RunFrames(1);
    started = world().gameTime();
  }
  // The level select as the loading scene leaves it, after the splash (which holds the advertising service).
  void OpenLevelSelect() {
    LoadScene(0);
    LoadScene(kLevelSelect);
    finger().RunFrames(1);
  }

  std::optional<double> TimeOf(EventKind kind, const std::string& text) const {
    const std::optional<RecordedEvent> e = events().First(kind, text);
    return e ? std::optional<double>(e->time) : std::nullopt;
  }

  double started = 0;   // when the intro's script started
};

// ---------------------------------------------------------------- the whole intro

class WatchedFromTheLevelSelect : public ::testing::TestWithParam<std::map<std::string, int32_t>> {};

// Tap the story button, watch, tap the next button once it is in: back at the
// level select, with nothing unlocked and nothing written.
TEST_P(WatchedFromTheLevelSelect, StoryButtonToNextButtonAndBack) {
  Game game(GetParam());
  ASSERT_TRUE(game.ok());
  int writes = 0;
  game.prefs().SetWriteObserver([&writes](const std::string&, int32_t) { ++writes; });
  game.OpenLevelSelect();
  game.Tap("intro");
  ASSERT_TRUE(game.RunUntil([&] { return game.world().sceneIndex() == kIntro; }, 5));
  EXPECT_EQ(GameManager::Instance(game.world()).sceneNumber, kIntro);
  const size_t introFrom = game.events().all().size();

  ASSERT_TRUE(game.RunUntil([&] { return game.TimeOf(EventKind::Log, kClosingLine).has_value(); }, 10));
  game.RunTo(*game.TimeOf(EventKind::Log, kClosingLine) + 4 + 1 + kFrame);   // next1, then a 1 s flight
  game.Tap("next");
  ASSERT_TRUE(game.RunUntil([&] { return game.world().sceneIndex() == kLevelSelect; }, 1));

  EXPECT_THAT(game.loads(), ElementsAre("0", "3", "1", "16", "3"));
  std::vector<std::string> intro;   // what the intro logged, played and wrote, in order
  for (size_t i = introFrom; i < game.events().all().size(); ++i) {
    const RecordedEvent& e = game.events().all()[i];
    if (e.kind == EventKind::Log) intro.push_back("log" + e.text);
    if (e.kind == EventKind::Sound || e.kind == EventKind::Particles || e.kind == EventKind::Pref)
      intro.push_back(e.text);
    if (e.kind == EventKind::Load) break;
  }
  EXPECT_THAT(intro, ElementsAre(std::string("log") + kClosingLine, "wellsound play", "spiral3 play", "next play"));
  EXPECT_EQ(writes, 0) << "the intro unlocks nothing";
  for (int level = 1; level <= 9; ++level) {
    const std::string key = "Level" + std::to_string(level) + "Lock";
    const auto before = GetParam().find(key);
    EXPECT_EQ(game.Pref(key), before == GetParam().end() ? 0 : before->second) << key;
  }
  EXPECT_THAT(game.world().faults(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Intro, WatchedFromTheLevelSelect,
                         ::testing::Values(std::map<std::string, int32_t>{},
                                           std::map<std::string, int32_t>{{"Level2Lock", 1}, {"Level3Lock", 0}},
                                           kAllOpen),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "Fresh" : info.index == 1 ? "OneFinished" : "AllOpen");
                         });

// ---------------------------------------------------------------- its timing

// DoorOpen 1 s after the start: both wings turn together from 0.1 s later,
// linearly over 2 s; the man shows only once they have had 2.2 s.
TEST(IntroDoors, BothWingsSwingOpenTogetherAndTheManWaitsForThem) {
  Game game;
  ASSERT_TRUE(game.ok());
  game.OpenIntro();
  const double doorOpen = game.started + 1;
  Object& left = game.Named("door1");
  Object& right = game.Named("door2");

  game.RunTo(doorOpen + 0.1 - kFrame);
  EXPECT_EQ(left.localEuler().y, 0);
  EXPECT_EQ(right.localEuler().y, 0);
  game.RunTo(doorOpen + 1.1);
  EXPECT_NEAR(left.localEuler().y, 35, 0.01) << "half way";
  EXPECT_NEAR(right.localEuler().y, -70, 0.01) << "half way, at the same moment";
  game.RunTo(doorOpen + 2.1 + kFrame);
  EXPECT_FLOAT_EQ(left.localEuler().y, 70);
  EXPECT_FLOAT_EQ(right.localEuler().y, -140);

  game.RunTo(doorOpen + 2.2 - kFrame);
  EXPECT_EQ(game.AlphaOf("man"), 0);
  EXPECT_EQ(game.AlphaOf("man2"), 0);
  EXPECT_FALSE(game.Named("man").animation()->IsPlaying());
  game.RunTo(doorOpen + 2.2 + kFrame);
  EXPECT_EQ(game.AlphaOf("man"), 1);
  EXPECT_EQ(game.AlphaOf("man2"), 0);
  EXPECT_TRUE(game.Named("man").animation()->IsPlaying());
}

// He walks steadily for 3 s, his legs moving through several pictures; on the
// very frame his walk ends the walking picture gives way to the standing one,
// where he stopped, and the text pops up over the next 0.75 s.
TEST(IntroMan, TheStandingPictureTakesOverExactlyWhenTheWalkEnds) {
  Game game;
  ASSERT_TRUE(game.ok());
  game.OpenIntro();
  const double manIn = game.started + 3.2;
  Object& man = game.Named("man");
  game.RunTo(manIn + kFrame);
  const Vec2 from = game.WorldAt("man");

  std::set<int> pictures;
  bool halfWayChecked = false;
  while (!game.TimeOf(EventKind::Log, kClosingLine)) {
    ASSERT_LT(game.world().gameTime(), manIn + 3 + 2 * kFrame) << "the walk takes 3 s";
    EXPECT_EQ(game.AlphaOf("man"), 1);
    EXPECT_EQ(game.AlphaOf("man2"), 0);
    EXPECT_EQ(game.Named("text").localScale().x, 0);
    pictures.insert(man.sprite()->frame);
    if (!halfWayChecked && game.world().gameTime() >= manIn + 1.5 - kFrame / 2) {
      EXPECT_NEAR(game.WorldAt("man").x, (from.x + kManStops.x) / 2, 0.1) << "a steady walk";
      halfWayChecked = true;
    }
    game.finger().RunFrames(1);
  }
  // The frame on which the walk ended.
  const double closing = *game.TimeOf(EventKind::Log, kClosingLine);
  EXPECT_NEAR(closing, manIn + 3, 1e-6);
  EXPECT_GE(pictures.size(), 2u) << "the walking man is animated";
  EXPECT_EQ(game.WorldAt("man").x, kManStops.x);
  EXPECT_EQ(game.WorldAt("man").y, kManStops.y);
  EXPECT_EQ(game.AlphaOf("man"), 0);
  EXPECT_EQ(game.AlphaOf("man2"), 1);
  EXPECT_FALSE(man.animation()->IsPlaying());
  EXPECT_EQ(game.WorldAt("man2").x, kManStops.x) << "he stands where he stopped";
  EXPECT_EQ(game.WorldAt("man2").y, kManStops.y);

  const int stoppedPicture = man.sprite()->frame;
  game.RunTo(closing + 0.75 + kFrame);
  EXPECT_FLOAT_EQ(game.Named("text").localScale().x, 1);
  EXPECT_FLOAT_EQ(game.Named("text").localScale().y, 1);
  EXPECT_EQ(man.sprite()->frame, stoppedPicture) << "the walking picture stays still";
}

// The celebration and the fly-in come 4 s after the man stops; a tap where the
// button will land does nothing before it is there.
TEST(IntroNextButton, ArrivesFourSecondsAfterTheManStops) {
  Game game;
  ASSERT_TRUE(game.ok());
  game.OpenIntro();
  ASSERT_TRUE(game.RunUntil([&] { return game.TimeOf(EventKind::Log, kClosingLine).has_value(); }, 10));
  const double next1 = *game.TimeOf(EventKind::Log, kClosingLine) + 4;
  Object& next = game.Named("next");
  const Vec3 waiting = next.WorldPosition();
  const Vec3 restScale = next.localScale();

  game.RunTo(next1 - 2);
  game.finger().Tap(kNextLands);
  game.RunTo(next1 - kFrame);
  EXPECT_EQ(next.WorldPosition(), waiting);
  EXPECT_FALSE(game.TimeOf(EventKind::Sound, "wellsound play"));
  EXPECT_THAT(game.loads(), ElementsAre("16")) << "nothing there to tap yet";

  game.RunTo(next1 + 0.25);
  ASSERT_TRUE(game.TimeOf(EventKind::Sound, "wellsound play"));
  EXPECT_NEAR(*game.TimeOf(EventKind::Sound, "wellsound play"), next1, 1e-6);
  EXPECT_NEAR(*game.TimeOf(EventKind::Particles, "spiral3 play"), next1, 1e-6);
  EXPECT_GT(next.WorldPosition().y, waiting.y);
  EXPECT_GT(next.localScale().x, restScale.x) << "the pulse starts with the flight";
  game.RunTo(next1 + 1 + kFrame);
  EXPECT_FLOAT_EQ(game.WorldAt("next").x, kNextLands.x);
  EXPECT_FLOAT_EQ(game.WorldAt("next").y, kNextLands.y);
}

// ---------------------------------------------------------------- the way in

// The story button reacts whatever the locks say, and covers no level button.
TEST(IntroWayIn, TheStoryButtonIsAlwaysOnAndCoversNoLevelButton) {
  for (const auto& prefs : {std::map<std::string, int32_t>{}, kAllOpen}) {
    SCOPED_TRACE(prefs.empty() ? "fresh" : "all open");
    Game game(prefs);
    ASSERT_TRUE(game.ok());
    game.OpenLevelSelect();
    Object& story = game.Named("intro");
    EXPECT_TRUE(story.Get<TapButton>()->enabled());
    EXPECT_TRUE(story.collider()->enabled);
    EXPECT_EQ(story.Get<TapButton>()->ObjectNumber, kIntro);
    EXPECT_TRUE(game.world().ScreenInViewport(game.world().WorldToScreen(story.WorldPosition())));

    auto overlaps = [&](Object& a, Object& b) {
      const Vec3 pa = a.WorldPosition(), pb = b.WorldPosition();
      const Vec3 sa = a.collider()->size, sb = b.collider()->size;
      return std::fabs(pa.x - pb.x) < (sa.x + sb.x) / 2 && std::fabs(pa.y - pb.y) < (sa.y + sb.y) / 2;
    };
    for (int level = 1; level <= expected::kLevelCount; ++level) {
      Object& button = game.Named("lock" + std::to_string(level));
      EXPECT_FALSE(overlaps(story, button)) << "level " << level;
      const std::optional<RayHit> hit = game.world().Raycast(game.world().WorldToScreen(button.WorldPosition()));
      EXPECT_TRUE(!hit || hit->object != &story) << "level " << level;
    }
    EXPECT_FALSE(overlaps(story, game.Named("home")));
  }
}

// ---------------------------------------------------------------- the built-in player

// It plays levels: on the level select it goes for the highest open level and
// leaves the story button alone.
TEST(IntroAutoPlayer, OnTheLevelSelectItChoosesALevelNeverTheStory) {
  struct Case {
    const char* what;
    std::map<std::string, int32_t> prefs;
    int32_t chosen;
  };
  const Case cases[] = {{"fresh install", {}, 4}, {"all open", kAllOpen, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game(c.prefs);
    ASSERT_TRUE(game.ok());
    game.OpenLevelSelect();
    GameManager::Instance(game.world()).sceneNumber = 0;
    auto player = app::MakeAutoPlayer();
    ASSERT_NE(player, nullptr);
    RunPlayer(game.world(), *player, 10, [&] { return game.world().sceneIndex() == kLoadingScene; });
    EXPECT_EQ(GameManager::Instance(game.world()).sceneNumber, c.chosen);
  }
}

// Started in the intro, it watches it through, taps the next button once it
// has landed, and then plays level 1 from the level select.
TEST(IntroAutoPlayer, StartedInTheIntroItWatchesThenPlaysLevelOne) {
  Game game;
  ASSERT_TRUE(game.ok());
  game.OpenIntro();
  GameManager::Instance(game.world()).sceneNumber = 0;
  auto player = app::MakeAutoPlayer();
  ASSERT_NE(player, nullptr);
  RunPlayer(game.world(), *player, 30, [&] { return game.loads().size() >= 3; });
  EXPECT_THAT(game.loads(), ElementsAre("16", "3", "1"));
  EXPECT_GE(game.events().Of(EventKind::Load)[1].time, game.started + 11.2) << "tapped once it had landed";
  EXPECT_EQ(GameManager::Instance(game.world()).sceneNumber, 4);
  EXPECT_FALSE(player->finished()) << player->summary();
}

}  // namespace
}  // namespace hangar
