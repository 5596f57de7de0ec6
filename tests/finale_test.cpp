// The finale (build index 15) on the real scene content, reached as the game
// reaches it: a child paints the airplane at the paint station and taps the
// next button, and the painted airplane "zandor1" arrives with its parts. It
// rides with the camera, flies off, and only then do home, rate and replay
// work; home and replay leave no airplane behind, and the next play of
// level 8 (by the built-in player) brings exactly one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "kit/tap_button.h"
#include "platform/script.h"
#include "platform/world.h"
#include "shell/game_manager.h"
#include "shell/parental_gate.h"
#include "support/auto_play.h"
#include "support/game_content.h"
#include "support/game_harness.h"
#include "support/paint_child.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double kFrame = GameHarness::kFrame;
using expected::kSplash;
using expected::kLevelSelect;
using expected::kPaint;
using expected::kFinale;
constexpr const char* kButtons[] = {"home", "rateUs", "replay"};

size_t CountNamed(const World& world, const std::string& name) {
  size_t n = 0;
  for (const Object* o : world.Objects()) n += o->name() == name && !o->destroyPending();
  return n;
}

class Finale : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.ok());
  }

  // Paints the airplane, taps next and waits for the finale; what each part
  // looked like under "zandor1" just before the load is kept in `handedOver_`.
  void BringTheAirplane() {
    game_.LoadScene(kPaint);
    child_.PaintAll();
    ASSERT_TRUE(child_.WaitForNext());
    child_.TapNext();
    Object& airplane = game_.Named("zandor1");
    ASSERT_TRUE(game_.RunUntil([&airplane] { return airplane.parent() == nullptr; }, 1));
    for (const Object* part : airplane.children())
      handedOver_.push_back({part->name(), part->localPosition(), part->sprite()->color});
    ASSERT_TRUE(game_.RunUntil([this] { return game_.world().sceneIndex() == kFinale; }, 1));
    game_.RunSeconds(kFrame);   // the finale starts on the frame after its load
    arrived_ = game_.world().gameTime();
  }
  // Runs until `seconds` after the finale started.
  void RunToFinaleTime(double seconds) { game_.RunTo(arrived_ + seconds); }
  Object& Camera() { return *game_.world().MainCamera(); }
  Vec2 Flat(Vec3 p) { return {p.x, p.y}; }
  bool ButtonsWork() {
    for (const char* name : kButtons)
      if (!game_.Named(name).Get<TapButton>()->enabled()) return false;
    return true;
  }
  std::string StoreAddress() {
    return std::get<std::string>(GameContent().settings().String("storeAddress"));
  }

  struct Carried {
    std::string name;
    Vec3 local;
    Color colour;
  };
  GameHarness game_{{.prefs = {{"Level8Lock", 1}}}};
  PaintChild child_{game_.world(), game_.finger()};
  std::vector<Carried> handedOver_;
  double arrived_ = 0;
};

// ---------------------------------------------------------------- the airplane arrives

TEST_F(Finale, TheCarriedPartsKeepTheirPlacesAndColoursUnderTheAirplane) {
  BringTheAirplane();
  World& world = game_.world();
  EXPECT_EQ(CountNamed(world, "zandor1"), 1u);
  EXPECT_EQ(world.Find("body1"), nullptr) << "the paint station's own objects stay behind";
  Object& airplane = game_.Named("zandor1");
  EXPECT_EQ(airplane.parent(), &Camera());
  EXPECT_NEAR(airplane.WorldPosition().x, -9.6f, 1e-4);
  EXPECT_NEAR(airplane.WorldPosition().y, -4.0f, 1e-4);
  EXPECT_FLOAT_EQ(airplane.localScale().x, 0.7f);
  EXPECT_FLOAT_EQ(airplane.localScale().y, 0.7f);

  std::vector<std::string> names, expected = PaintChild::CarriedParts();
  for (const Carried& part : handedOver_) names.push_back(part.name);
  EXPECT_THAT(names, ElementsAreArray(expected));
  for (const Carried& before : handedOver_) {
    SCOPED_TRACE(before.name);
    EXPECT_EQ(CountNamed(world, before.name), 1u);
    Object& part = game_.Named(before.name);
    EXPECT_EQ(part.parent(), &airplane);
    EXPECT_EQ(part.localPosition(), before.local);
    EXPECT_EQ(part.sprite()->color, before.colour);
  }
  EXPECT_GT(game_.AlphaOf("b1"), 1) << "painted";
  EXPECT_THAT(game_.events().Texts(EventKind::Fault), IsEmpty());
}

// The airplane rides with the camera for 6 s after a 2 s wait, then flies off
// on its own to (18, 12), turning to 25 degrees within its first 1.1 s, while
// the camera pans on; the buttons show with the cheer when the flight ends.
TEST_F(Finale, TheAirplaneRidesWithTheCameraThenFliesOff) {
  BringTheAirplane();
  Object& airplane = game_.Named("zandor1");
  const Vec2 cameraStart = Flat(Camera().WorldPosition());
  RunToFinaleTime(2 - kFrame);
  EXPECT_EQ(Flat(Camera().WorldPosition()), cameraStart) << "the camera waits 2 s";
  RunToFinaleTime(5);
  EXPECT_NEAR(Camera().WorldPosition().x, (cameraStart.x - 4.8f) / 2, 0.05);
  EXPECT_NEAR(airplane.WorldPosition().x - Camera().WorldPosition().x, -9.6f - cameraStart.x, 1e-4) << "it rides along";
  EXPECT_EQ(airplane.parent(), &Camera());

  RunToFinaleTime(8 + kFrame);
  EXPECT_EQ(airplane.parent(), nullptr);
  EXPECT_NEAR(airplane.WorldPosition().x, -4.8f + (-9.6f - cameraStart.x), 1e-3);
  RunToFinaleTime(8.1 + 1.1 + kFrame);
  EXPECT_FLOAT_EQ(airplane.localEuler().z, 25);
  EXPECT_EQ(game_.AlphaOf("home"), 0);
  EXPECT_FALSE(ButtonsWork());

  RunToFinaleTime(14.1 + kFrame);
  EXPECT_FLOAT_EQ(airplane.WorldPosition().x, 18);
  EXPECT_FLOAT_EQ(airplane.WorldPosition().y, 12);
  EXPECT_NEAR(Camera().WorldPosition().x, 9.6f, 0.01);
  EXPECT_NEAR(Camera().WorldPosition().y, -3.2f, 1e-4);
  for (const char* name : kButtons) EXPECT_EQ(game_.AlphaOf(name), 1) << name;
  EXPECT_TRUE(ButtonsWork());
  const auto cheer = game_.events().First(EventKind::Sound, "yeee play");
  ASSERT_TRUE(cheer);
  EXPECT_NEAR(cheer->time - arrived_, 14.1, 2 * kFrame);
  EXPECT_TRUE(game_.events().First(EventKind::Particles, "spiral3 play"));
}

// Taps on the three buttons before the flight has ended do nothing; afterwards
// rate opens the store page (and the finale stays), and the others still work.
TEST_F(Finale, ButtonsDoNotReactBeforeTheFlightEnds) {
  BringTheAirplane();
  for (double at : {0.5, 9.0, 13.6}) {
    RunToFinaleTime(at);
    for (const char* name : kButtons) game_.finger().Tap(game_.TouchPoint(name));
  }
  RunToFinaleTime(14.05);
  EXPECT_EQ(game_.world().sceneIndex(), kFinale);
  EXPECT_THAT(game_.events().Texts(EventKind::Url), IsEmpty());
  EXPECT_EQ(game_.events().Count(EventKind::Sound, "home play"), 0u);

  ASSERT_TRUE(game_.RunUntil([this] { return ButtonsWork(); }, 1));
  game_.finger().Tap(game_.TouchPoint("rateUs"));
  game_.RunSeconds(1);
  EXPECT_THAT(game_.events().Texts(EventKind::Url), IsEmpty()) << "the store page is behind the parental gate";
  const int answer = game_.world().Find("parentalGate")->Get<ParentalGate>()->answer();
  for (char digit : std::to_string(answer)) {
    game_.finger().Tap(game_.TouchPoint(std::string("key") + digit));
    game_.RunSeconds(0.5);
  }
  EXPECT_THAT(game_.events().Texts(EventKind::Url), ::testing::ElementsAre(StoreAddress()));
  EXPECT_EQ(game_.world().sceneIndex(), kFinale);
  EXPECT_NE(game_.world().Find("zandor1"), nullptr);
  game_.finger().Tap(game_.TouchPoint("replay"));
  EXPECT_TRUE(game_.RunUntil([this] { return game_.world().sceneIndex() == kLevelSelect; }, 1));
}

// ---------------------------------------------------------------- leaving, and a second play

struct Way {
  const char* button;
  int loads;
};
void PrintTo(const Way& way, std::ostream* os) { *os << way.button; }
class Leaving : public Finale, public ::testing::WithParamInterface<Way> {};

TEST_P(Leaving, NoAirplaneIsLeftBehindAndTheNextPlayBringsExactlyOne) {
  const Way way = GetParam();
  BringTheAirplane();
  ASSERT_TRUE(game_.RunUntil([this] { return ButtonsWork(); }, 20));
  game_.finger().Tap(game_.TouchPoint(way.button));
  ASSERT_TRUE(game_.RunUntil([&] { return game_.world().sceneIndex() == way.loads; }, 1));
  for (const std::string& name : PaintChild::CarriedParts()) EXPECT_EQ(game_.world().Find(name), nullptr) << name;
  EXPECT_EQ(game_.world().Find("zandor1"), nullptr);

  // The built-in player plays on from there, through the level select, to the finale.
  auto player = app::MakeAutoPlayer();
  ASSERT_NE(player, nullptr);
  RunPlayer(game_.world(), *player, 300, [this] { return game_.world().sceneIndex() == kFinale; });
  ASSERT_FALSE(player->finished()) << player->summary();
  ASSERT_EQ(game_.world().sceneIndex(), kFinale);
  EXPECT_EQ(CountNamed(game_.world(), "zandor1"), 1u);
  for (const std::string& name : PaintChild::CarriedParts()) EXPECT_EQ(CountNamed(game_.world(), name), 1u) << name;
  EXPECT_EQ(GameManager::Instance(game_.world()).sceneNumber, kPaint) << "level 8 was chosen";
  EXPECT_THAT(game_.events().Texts(EventKind::Fault), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Finale, Leaving,
                         ::testing::Values(Way{"home", kSplash}, Way{"replay", kLevelSelect}),
                         [](const auto& info) { return std::string(info.param.button); });

// ---------------------------------------------------------------- the built-in player

// From the level select with level 8 open, the player chooses it, paints the
// five parts as the arrows show, taps next and arrives in the finale; once the
// airplane has flown off it taps home, and only home, and is done at the splash.
TEST_F(Finale, TheBuiltInPlayerPlaysLevelEightFromTheLevelSelectAndGoesHome) {
  game_.LoadScene(kLevelSelect);
  auto player = app::MakeAutoPlayer();
  ASSERT_NE(player, nullptr);
  RunPlayer(game_.world(), *player, 300, [this] { return game_.world().sceneIndex() == kFinale; });
  ASSERT_EQ(game_.world().sceneIndex(), kFinale) << player->summary();
  for (int part = 1; part <= 5; ++part) EXPECT_GT(game_.AlphaOf(Numbered("b", part)), 1) << part;
  RunPlayer(game_.world(), *player, 300);
  ASSERT_TRUE(player->finished());
  EXPECT_EQ(player->exitCode(), 0);
  EXPECT_THAT(player->summary(), HasSubstr("finished level 8; reached the finale and went home"));
  EXPECT_THAT(game_.loads(), ::testing::ElementsAre("3", "1", "14", "15", "0"));
  EXPECT_THAT(game_.events().Texts(EventKind::Url), IsEmpty()) << "the rate button was left alone";
  EXPECT_THAT(game_.events().Texts(EventKind::Fault), IsEmpty());
}

// Started on its own the finale finds no airplane: it says so in one line, flies
// nothing and goes to the level select.
TEST_F(Finale, StartedOnItsOwnItReportsTheMissingAirplaneAndGoesToTheLevelSelect) {
  game_.LoadScene(kFinale);
  game_.RunSeconds(1);
  EXPECT_THAT(game_.events().Texts(EventKind::Fault),
              ::testing::ElementsAre(
                  "scene12: no airplane \"zandor1\" came from the paint station; going to the level select"));
  EXPECT_EQ(game_.world().sceneIndex(), kLevelSelect);
  EXPECT_THAT(game_.events().Texts(EventKind::Url), IsEmpty());
}

}  // namespace
}  // namespace hangar
