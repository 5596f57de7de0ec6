// The testing station (build index 13) on the real scene content, played
// through pointer input as a child would: tap each big button as it lights
// up, drag the two engines onto the airplane, watch the man test it, tap the
// next button. And level 7 whole, played by the built-in player from the
// level select.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "kit/decorations.h"
#include "kit/tap_button.h"
#include "shell/game_manager.h"
#include "stations/testing_tools.h"
#include "support/auto_play.h"
#include "support/game_harness.h"
#include "support/station_test.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using expected::kTesting;
using expected::kLevelSelect;
constexpr const char* kClosingLine = " Next Button Comes in the Scene 11 .... Testing ";

class Testing : public StationTest {
 protected:
  Testing() : StationTest(kTesting) {}

  bool Enabled(const std::string& button) {
    Object& o = Named(button);
    return o.Get<TapButton>()->enabled() && o.collider()->enabled;
  }
  bool WaitForButton(const std::string& button) {
    return RunUntil([&] { return AlphaOf(button) == 1 && Enabled(button); });
  }
  void TapWhenLit(const std::string& button) {
    ASSERT_TRUE(WaitForButton(button)) << button;
    pointer_.Tap(WorldAt(button));
  }
  bool CanDrag(const std::string& engine) {
    return world_.Find(engine) && Named(engine).Get<s11_Drag1>() != nullptr;
  }
  bool Placed(const std::string& engine) { return !world_.Find(engine) && AlphaOf(engine + "a") == 1; }
  // Presses the engine where it waits, drags it onto its place and lets go.
  void PlaceEngine(const std::string& engine) {
    ASSERT_TRUE(RunUntil([&] { return CanDrag(engine); })) << engine;
    DragAndDrop(WorldAt(engine), WorldAt(engine + "a"));
    ASSERT_TRUE(Placed(engine)) << engine;
  }
  void PlayToTheWalk() {
    TapWhenLit("LiftBtn");
    PlaceEngine("engine1");
    PlaceEngine("engine2");
    TapWhenLit("StartBtn");
    TapWhenLit("MoveBtn");
  }
  bool WaitForClosing() {
    return RunUntil([this] { return First(EventKind::Log, kClosingLine).has_value(); }, 40);
  }
  bool AnimationPlays() { return Named("man").animation()->IsPlaying(); }
};

// ---------------------------------------------------------------- the whole station

using WholeStation = UnlockTest<Testing>;

TEST_P(WholeStation, ChildPlaysFromTheLiftButtonToTheLevelSelect) {
  SetLockBefore("Level8Lock");
  Start();
  PlayToTheWalk();
  ASSERT_TRUE(WaitForClosing());
  RunTo(TimeOf(EventKind::Log, kClosingLine) + 2.2);  // next1 after 1 s, then a 1 s flight
  pointer_.Tap(WorldAt("next"));
  ASSERT_TRUE(RunUntil([this] { return loaded_ == kLevelSelect; }, 1));

  ExpectUnlocked();
  EXPECT_THAT(Logs(), ElementsAre(kClosingLine));
  for (const char* cheer : {"goodsound play", "clapsound play"}) EXPECT_EQ(Count(EventKind::Sound, cheer), 1);
  EXPECT_EQ(Count(EventKind::Particles, "spiral3 play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "Steam stop"), 0) << "the steam is never stopped";
  EXPECT_THAT(Texts(EventKind::Fault), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Level8Lock, WholeStation, LockCases(), LockCaseName);

// ---------------------------------------------------------------- the buttons

// Each button reacts only between its show step and its own tap: a tap before
// it lights up does nothing, and after its tap it is gone.
TEST_F(Testing, ButtonsReactOnlyBetweenTheirShowAndTheirTap) {
  const char* const buttons[] = {"LiftBtn", "StartBtn", "MoveBtn"};
  auto tapEach = [this](std::initializer_list<const char*> names) {
    for (const char* name : names) pointer_.Tap(WorldAt(name));
  };
  Start();
  pointer_.RunFrames(1);
  for (const char* b : buttons) EXPECT_FALSE(Enabled(b)) << b << " starts disabled";

  tapEach({"LiftBtn", "StartBtn", "MoveBtn"});   // before anything showed
  EXPECT_EQ(Count(EventKind::Particles, "Hit2 play"), 0);
  TapWhenLit("LiftBtn");
  ASSERT_TRUE(RunUntil([this] { return CanDrag("engine1"); }));
  tapEach({"StartBtn", "MoveBtn"});   // while the engines wait
  PlaceEngine("engine1");
  PlaceEngine("engine2");
  EXPECT_EQ(Count(EventKind::Particles, "Hit5 play"), 0);
  EXPECT_EQ(Count(EventKind::Particles, "Steam play"), 0);
  EXPECT_EQ(Count(EventKind::Particles, "Hit2 play"), 1) << "the lift button's only";
  EXPECT_EQ(Named("body4").localEuler().z, 0);

  TapWhenLit("StartBtn");
  pointer_.Tap(WorldAt("MoveBtn"));   // shown 1 s after the start button's tap
  EXPECT_EQ(Count(EventKind::Particles, "Hit2 play"), 1);
  TapWhenLit("MoveBtn");
  pointer_.RunSeconds(0.5);
  for (const char* b : buttons) {
    EXPECT_EQ(AlphaOf(b), 0) << b;
    EXPECT_FALSE(Enabled(b)) << b;
  }
  const std::vector<std::string> bursts = Texts(EventKind::Particles);
  tapEach({"LiftBtn", "StartBtn", "MoveBtn"});
  pointer_.RunSeconds(0.5);
  EXPECT_EQ(Texts(EventKind::Particles), bursts) << "a second tap does nothing";
  EXPECT_EQ(Count(EventKind::Particles, "Hit2 play"), 2) << "the lift and move buttons'";
  EXPECT_EQ(Count(EventKind::Particles, "Hit5 play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "Steam play"), 1);
}

// ---------------------------------------------------------------- the engines

// "engine2" cannot be dragged before "engine1" lands; in the frame it lands
// "engine2" gets its tool, its pulse and leaves the lifter.
TEST_F(Testing, TheSecondEngineBecomesDraggableInTheFrameTheFirstLands) {
  Start();
  TapWhenLit("LiftBtn");
  ASSERT_TRUE(RunUntil([this] { return CanDrag("engine1"); }));
  EXPECT_FALSE(CanDrag("engine2"));
  const Vec2 waits = WorldAt("engine2");
  DragAndDrop(waits, WorldAt("engine2a"));
  EXPECT_FALSE(Placed("engine2"));
  EXPECT_EQ(WorldAt("engine2").x, waits.x);
  EXPECT_EQ(WorldAt("engine2").y, waits.y);
  EXPECT_EQ(AlphaOf("engine2a"), 0);
  EXPECT_EQ(Named("engine2").parent(), &Named("lifter"));

  pointer_.Press(WorldAt("engine1"));
  pointer_.MoveTo(WorldAt("engine1a"));
  ASSERT_TRUE(Placed("engine1"));
  EXPECT_TRUE(CanDrag("engine2"));
  EXPECT_NE(Named("engine2").Get<ScaleBtnEffect>(), nullptr);
  EXPECT_EQ(Named("engine2").parent(), &Named("scene11"));
  EXPECT_EQ(Count(EventKind::Sound, "bestsound play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "spiral1 play"), 1);
  pointer_.Release();

  PlaceEngine("engine2");
  EXPECT_EQ(Count(EventKind::Sound, "coolsound play"), 1);
  EXPECT_EQ(Count(EventKind::Particles, "spiral4 play"), 1);
  EXPECT_TRUE(world_.tweens().IsTweening(Named("lifter"))) << "the lifter leaves";
}

// ---------------------------------------------------------------- the walk

// The body rocks, then stays tilted; the man walks in, works at three stops
// (the second without walking) and walks off. At every moment exactly one of
// "man" and "man2" shows; the walking animation runs only while he walks; the
// closing comes 2.6 s after the last walk started.
TEST_F(Testing, TheManWorksAtThreeStopsAndTheClosingFollowsHisLastWalk) {
  Start();
  PlayToTheWalk();
  pointer_.RunSeconds(1);
  EXPECT_NE(Named("body4").localEuler().z, 0) << "rocking";

  struct Change {
    double at;
    bool plays;
  };
  std::vector<Change> animation;
  bool oneShown = true;
  ASSERT_TRUE(RunUntil([&] {
    oneShown = oneShown && AlphaOf("man") + AlphaOf("man2") == 1 && (AlphaOf("man") == 0 || AlphaOf("man") == 1);
    if (animation.empty() ? AnimationPlays() : animation.back().plays != AnimationPlays())
      animation.push_back({world_.gameTime(), AnimationPlays()});
    return First(EventKind::Log, kClosingLine).has_value();
  }, 40));
  EXPECT_TRUE(oneShown);
  EXPECT_FLOAT_EQ(Named("body4").localEuler().z, 3.72f) << "held at its tilt";

  const std::vector<RecordedEvent> spray = events_.Of(EventKind::Sound);
  std::vector<double> sprayOn, sprayOff;
  for (const RecordedEvent& e : spray) {
    if (e.text == "spraysound play") sprayOn.push_back(e.time);
    if (e.text == "spraysound stop") sprayOff.push_back(e.time);
  }
  ASSERT_EQ(sprayOn.size(), 3u);
  ASSERT_EQ(sprayOff.size(), 3u);
  std::vector<double> hit2;
  for (const RecordedEvent& e : events_.Of(EventKind::Particles))
    if (e.text == "Hit2 play") hit2.push_back(e.time);
  ASSERT_EQ(hit2.size(), 2u);
  const double manIn = hit2[1] + 2;   // the move button's burst, then ManIn 2 s later
  EXPECT_NEAR(sprayOn[0], manIn + 2.6, 1e-6) << "the man's walk in ends the first stop";
  EXPECT_NEAR(sprayOn[1], sprayOff[0] + 2, 1e-6) << "the second stop: only the machine moves";
  EXPECT_NEAR(sprayOn[2], sprayOff[1] + 2.6, 1e-6);
  for (size_t s = 0; s < 3; ++s) EXPECT_NEAR(sprayOff[s] - sprayOn[s], 2.5, 1e-6);
  const double closing = TimeOf(EventKind::Log, kClosingLine);
  EXPECT_NEAR(closing, sprayOff[2] + 2.6, 1e-6) << "Step20 when the man's last move ends";

  // Plays from ManIn, stops at the first stop, starts again for each walk, stops at the end.
  ASSERT_EQ(animation.size(), 6u);
  const double expected[] = {manIn, sprayOn[0], sprayOff[1], sprayOn[2], sprayOff[2], closing};
  for (size_t c = 0; c < animation.size(); ++c) {
    EXPECT_EQ(animation[c].plays, c % 2 == 0) << c;
    EXPECT_NEAR(animation[c].at, expected[c], kFrame) << c;
  }
  EXPECT_FALSE(AnimationPlays()) << "Step20 stops it";
  EXPECT_FLOAT_EQ(WorldAt("man").x, 5.37f);
  EXPECT_FLOAT_EQ(WorldAt("machine").x, 5.75f) << "the machine's last move has ended";
  EXPECT_FLOAT_EQ(WorldAt("machine").y, -1.785f);
}

// The second stop keeps "man2" shown without walking, next to the moving machine.
TEST_F(Testing, AtTheSecondStopOnlyTheMachineMoves) {
  Start();
  PlayToTheWalk();
  ASSERT_TRUE(RunUntil([this] { return Count(EventKind::Sound, "spraysound stop") == 1; }));
  const Vec2 man = WorldAt("man");
  EXPECT_FLOAT_EQ(man.x, -2.89f);
  EXPECT_FLOAT_EQ(man.y, -1.6767f);
  ASSERT_TRUE(RunUntil([this] { return Count(EventKind::Sound, "spraysound play") == 2; }));
  EXPECT_EQ(WorldAt("man").x, man.x);
  EXPECT_EQ(AlphaOf("man"), 0);
  EXPECT_EQ(AlphaOf("man2"), 1);
  EXPECT_FLOAT_EQ(WorldAt("machine").x, -1.23f);
  EXPECT_FALSE(AnimationPlays());
}

// ---------------------------------------------------------------- level 7 whole

// The built-in player chooses level 7 at the level select and plays both of
// its stations: the engine goes straight on to the testing station, which
// opens level 8 and goes back to the level select.
TEST(Level7, TheBuiltInPlayerPlaysItFromTheLevelSelectToTheUnlockOfLevel8) {
  GameHarness game({.prefs = {{"Level7Lock", 1}}});
  ASSERT_TRUE(game.ok());
  GameManager::Instance(game.world()).BarCC = 3;
  ASSERT_TRUE(AutoPlayLevel(game, 240));
  EXPECT_THAT(game.loads(), ElementsAre("3", "1", "12", "13", "3"));
  EXPECT_EQ(game.Pref("Level8Lock"), 1);
  EXPECT_EQ(GameManager::Instance(game.world()).BarCC, 0);
  EXPECT_THAT(game.events().Texts(EventKind::Fault), IsEmpty());
}

}  // namespace
}  // namespace hangar
