// The built-in player: on small hand-made scenes for its rules (carry a part
// where the drop hint points, tap only what a child could and would, give up
// when nothing new shows), on the real content for the menu and the level
// select, and through the binary for a whole run from a fresh profile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "autoplay/autoplay.h"
#include "autoplay/view.h"
#include "kit/draggable.h"
#include "kit/tap_button.h"
#include "platform/world.h"
#include "shell/game_manager.h"
#include "support/auto_play.h"
#include "support/game_harness.h"

namespace hangar {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;

// MakeAutoPlayer can give null. EXPECT_NE records that but does not stop the test, so callers add
// their own ASSERT_NE before they use the pointer.
std::unique_ptr<app::AutoPlayer> NewPlayer() {
  auto player = app::MakeAutoPlayer();
  EXPECT_NE(player, nullptr) << "this build has the built-in player";
  return player;
}

// Stands at z -10, in front of the sprites that AddSprite puts at z 0. A smaller z is therefore
// nearer to the camera.
Object& AddCamera(World& world) {
  Object& camera = world.CreateObject("Main Camera");
  camera.AddCamera();
  camera.SetLocalPosition({0, 0, -10});
  return camera;
}

// An alpha of 0 makes an object that exists and can be found by name but does not show, which is
// how the drop hints begin.
Object& AddSprite(World& world, const std::string& name, Vec2 at, float alpha = 1) {
  Object& o = world.CreateObject(name);
  o.SetLocalPosition({at.x, at.y, 0});
  o.AddSprite().color = Color::White(alpha);
  return o;
}

// ---------------------------------------------------------------- looking up by name

// The player remembers where it found the arrows; each step changes the scene
// the way stations and scene loads do, and what it remembers must stay what
// the world finds by that name.
TEST(AutoPlayerEyes, ARememberedNameIsAlwaysWhatTheWorldFinds) {
  World world;
  app::autoplay::NamedObject arrow("Arrow");
  Object* first = nullptr;
  Object* second = nullptr;
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"nothing yet", [] {}},
      {"another name appears", [&] { world.CreateObject("Arrowup"); }},
      {"the name appears", [&] { first = &world.CreateObject("Arrow"); }},
      {"a second of the name", [&] { second = &world.CreateObject("Arrow"); }},
      {"the first is deleted, for the rest of the frame", [&] { first->Destroy(); }},
      {"the frame ends", [&] { world.Frame(kFrame); }},
      {"a third of the name", [&] { world.CreateObject("Arrow"); }},
      {"the second is switched off", [&] { second->SetActive(false); }},
      {"every object goes", [&] {
         world.ForEachObject([](Object& o) { o.Destroy(); });
         world.Frame(kFrame);
       }},
      {"unrelated objects come", [&] {
         world.CreateObject("Arrow1");
         world.CreateObject("Arrow6");
       }},
      {"the name comes back", [&] { world.CreateObject("Arrow"); }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    EXPECT_EQ(arrow.Find(world), world.Find("Arrow"));
    EXPECT_EQ(arrow.Find(world), world.Find("Arrow")) << "asked twice";
  }
}

// ---------------------------------------------------------------- carrying a part

// A part that lands when it is within 0.4 of its place and has been kept there
// for `workSeconds` (a tool that works while held), like the game's drag tools:
// pressed, it puts its drop hint up over the place and hides the tool hint;
// landed, it hides both and removes itself; let go short, it goes home.
class TestPart : public Draggable {
  HANGAR_CLASS(TestPart)
 public:
  // Must name an object in the world, because Pressed uses what Find returns without a check.
  std::string dropArrow;
  Vec2 arrowAt, place;
  double workSeconds = 0;
  // Points at a flag owned by the test. It must be set before the part is dragged and stay valid
  // until the part lands.
  bool* landed = nullptr;

 protected:
  void Pressed() override {
    // Taken anew at every press, so Released puts the part back where this carry began.
    home_ = object().WorldPosition();
    Object* arrow = world().Find(dropArrow);
    arrow->SetWorldPosition({arrowAt.x, arrowAt.y, 0});
    ShowObject(*arrow);
    Hide("Arrow1");
  }
  void Dragged() override {
    const Vec3 p = object().WorldPosition();
    // A square and not a circle: for a place at (3, 2) the point (3.39, 1.61) counts, though it is
    // about 0.55 away.
    const bool there = std::fabs(p.x - place.x) < 0.4f && std::fabs(p.y - place.y) < 0.4f;
    if (!there) {
      // Leaving the place throws away the time worked so far, so workSeconds must pass in one
      // unbroken stay.
      workedSince_.reset();
      return;
    }
    // Set on the first call inside the square. With workSeconds 0 the next test is 0 < 0, which is
    // false, so the part lands in that same call.
    if (!workedSince_) workedSince_ = world().gameTime();
    if (world().gameTime() - *workedSince_ < workSeconds) return;
    *landed = true;
    Hide(dropArrow);
    // Comes last because the component takes itself away here, and no member may be used
    // afterwards.
    object().RemoveComponent(*this);
  }
  void Released() override {
    object().SetWorldPosition(home_);
    Hide(dropArrow);
    Show("Arrow1");
  }

 private:
  Vec3 home_;
  // Empty while the part is away from its place.
  std::optional<double> workedSince_;
};
HANGAR_CLASS_INFO(TestPart);

TEST(AutoPlayerCarrying, TakesWhatTheToolArrowPointsAtToWhereTheDropHintPoints) {
  struct Case {
    const char* what;
    const char* dropArrow;
    Vec2 arrowAt, place;   // a down arrow stands 0.5 above its place, an up arrow 0.65 below
    double workSeconds;
  };
  // The places follow from the arrows: 2.5 - 0.5 = 2 for the first, -1.15 + 0.65 = -0.5 for the
  // second and 3.5 - 0.5 = 3 for the third, which must then be held there for 3 s.
  const Case cases[] = {
      {"down arrow", "Arrow", {3, 2.5f}, {3, 2}, 0},
      {"up arrow", "Arrowup", {2, -1.15f}, {2, -0.5f}, 0},
      {"a tool that works while held", "Arrow", {-2, 3.5f}, {-2, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    AddCamera(world);
    // Both drop hints start transparent and the tool arrow opaque, so before the first press just
    // Arrow1 points at something. It shares x = -6 with the part.
    AddSprite(world, "Arrow", {0, 0}, 0);
    AddSprite(world, "Arrowup", {0, 0}, 0);
    AddSprite(world, "Arrow1", {-6, -1.5f});
    // Something else to drag lies far from the tool arrow.
    AddSprite(world, "decoy", {6, -3}).AddCollider();
    bool decoyLanded = false;
    TestPart& decoy = world.Find("decoy")->Add<TestPart>();
    decoy.dropArrow = c.dropArrow;
    // For a down arrow this is a place the decoy can really land on (4 - 0.5 = 3.5), so a wrong
    // choice would show in decoyLanded and not merely as a timeout.
    decoy.arrowAt = {0, 4};
    decoy.place = {0, 3.5f};
    decoy.landed = &decoyLanded;

    Object& part = AddSprite(world, "part", {-6, -3});
    part.AddCollider();
    bool landed = false;
    TestPart& tool = part.Add<TestPart>();
    tool.dropArrow = c.dropArrow;
    tool.arrowAt = c.arrowAt;
    tool.place = c.place;
    tool.workSeconds = c.workSeconds;
    tool.landed = &landed;

    auto player = NewPlayer();
    ASSERT_NE(player, nullptr);
    // Stops at either landing, so a wrong choice ends the run at once; 30 s is the limit when
    // neither lands.
    RunPlayer(world, *player, 30, [&] { return landed || decoyLanded; });
    EXPECT_TRUE(landed);
    EXPECT_FALSE(decoyLanded) << "it takes what the arrow points at";
    for (const Pointer& p : world.input().pointers()) EXPECT_EQ(p.id, 0) << "one finger, the mouse";
  }
}

// ---------------------------------------------------------------- which buttons

// Counts the taps that reach it, by the button's number.
class TapCounter : public Script {
  HANGAR_CLASS(TapCounter)
 public:
  std::vector<int32_t> taps;
  // Keeps the order of the taps, which the test of play and next relies on.
  void Hit(int32_t number) { taps.push_back(number); }
};
// Registers Hit as a step, so that a button can reach it by the name in its TouchUp string.
HANGAR_CLASS_INFO(TapCounter, .steps = {HANGAR_STEP(TapCounter, Hit)});

// The collider lets the pointer hit the button. The counter is addressed by name and id, so it
// must exist before its buttons. The button is returned so that a test can switch it off.
TapButton& AddButton(World& world, const std::string& name, Vec2 at, int32_t number, Object& counter) {
  Object& o = AddSprite(world, name, at);
  o.AddCollider();
  TapButton& button = o.Add<TapButton>();
  button.targetObject = {counter.name(), counter.id()};
  button.TouchUp = "Hit";
  button.ObjectNumber = number;
  return button;
}

TEST(AutoPlayerButtons, TapsOnlyButtonsThatShowReactAndKeepThePlayGoing) {
  World world;
  AddCamera(world);
  Object& counterObject = world.CreateObject("counter");
  TapCounter& counter = counterObject.Add<TapCounter>();
  // The one button that should be tapped. Each of the others differs from it in a single respect,
  // so a wrong number in taps tells which rule broke.
  AddButton(world, "gol", {2, 0}, 1, counterObject);
  // This button and the next show and react like the first; their names alone mark them as buttons
  // that lead away from the play.
  AddButton(world, "home", {-7, -4}, 2, counterObject);
  AddButton(world, "rate", {-5, -4}, 3, counterObject);
  AddButton(world, "off", {-3, 2}, 4, counterObject).SetEnabled(false);
  AddButton(world, "ghost", {0, 2}, 5, counterObject);
  // Transparent, but its collider still works: being hittable is not enough, the button has to
  // show.
  world.Find("ghost")->sprite()->color = Color::White(0);
  AddButton(world, "away", {12, 0}, 6, counterObject);
  AddButton(world, "dead", {4, 3}, 7, counterObject);
  // The opposite of the ghost: it shows, but a tap cannot hit it.
  world.Find("dead")->collider()->enabled = false;
  AddButton(world, "under", {-4, -1}, 8, counterObject);
  Object& cover = AddSprite(world, "cover", {-4, -1});
  // At z -1 the cover lies between the camera and the button at z 0. Its 3 x 3 collider spans x
  // -5.5 to -2.5 and y -2.5 to 0.5, well around the button's centre.
  cover.SetLocalPosition({-4, -1, -1});
  cover.AddCollider().size = {3, 3, 0.2f};

  auto player = NewPlayer();
  ASSERT_NE(player, nullptr);
  RunPlayer(world, *player, 10);
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(counter.taps.empty());
  for (int32_t number : counter.taps) EXPECT_EQ(number, 1);
}

TEST(AutoPlayerButtons, PlayAndNextComeBeforeAnyOtherButton) {
  for (const char* movesOn : {"play", "next"}) {
    SCOPED_TRACE(movesOn);
    World world;
    AddCamera(world);
    Object& counterObject = world.CreateObject("counter");
    TapCounter& counter = counterObject.Add<TapCounter>();
    // Made before the button that should win, so a player that simply took the first one created
    // would fail.
    AddButton(world, "gol", {-2, 0}, 1, counterObject);
    AddButton(world, movesOn, {2, 0}, 2, counterObject);
    auto player = NewPlayer();
    ASSERT_NE(player, nullptr);
    RunPlayer(world, *player, 5, [&] { return !counter.taps.empty(); });
    ASSERT_FALSE(counter.taps.empty());
    EXPECT_EQ(counter.taps.front(), 2);
  }
}

// ---------------------------------------------------------------- giving up

TEST(AutoPlayerStuck, GivesUpAfterAMinuteWithNothingNewNamingTheSceneWhatItWaitedForAndTheTime) {
  struct Case {
    const char* what;
    double changeEvery;   // the tool arrow moves this often (0: never)
    bool newPlaces;       // to a place not seen before, or back and forth between two
    double givesUpAt;
  };
  // In the second case the arrow reaches its other place at 10 s and then repeats, so 10 + 60 =
  // 70. In the third the last new place comes at 350 s and the minute would end at 410 s, beyond
  // the 400 s loop; 420 merely marks that no giving up is expected.
  const Case cases[] = {
      {"nothing moves", 0, false, 60},
      {"the same two pictures again and again", 10, false, 70},
      {"something new every 50 s", 50, true, 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    world.LoadSceneNow(7);
    AddCamera(world);
    Object& arrow = AddSprite(world, "Arrow2", {-6, 0});
    auto player = NewPlayer();
    ASSERT_NE(player, nullptr);
    int changes = 0;
    while (!player->finished() && world.gameTime() < 400) {
      if (c.changeEvery > 0 && world.gameTime() >= (changes + 1) * c.changeEvery) {
        ++changes;
        // Back and forth gives 1, 0, 1 and so x = -4, -6, -4. New places give 1, 2, 3 and so x =
        // -4, -2, 0.
        const float x = c.newPlaces ? static_cast<float>(changes) : static_cast<float>(changes % 2);
        arrow.SetLocalPosition({x * 2 - 6, 0, 0});
      }
      // The player goes first, acting on the world as the previous frame left it; the frame then
      // moves the clock on.
      player->BeforeFrame(world);
      world.Frame(kFrame);
    }
    if (c.givesUpAt > 400) {
      EXPECT_FALSE(player->finished());
      continue;
    }
    ASSERT_TRUE(player->finished());
    EXPECT_EQ(player->exitCode(), 1);
    // The tolerance of 0.1 s is six frames.
    EXPECT_NEAR(world.gameTime(), c.givesUpAt, 0.1);
    EXPECT_THAT(player->summary(), HasSubstr("stuck in build index 7"));
    EXPECT_THAT(player->summary(), HasSubstr("waiting for a hint arrow, a button that reacts or something to drag"));
    // The closing full stop keeps 60 from matching a longer number such as 600.
    EXPECT_THAT(player->summary(), HasSubstr("game time " + std::to_string(static_cast<int>(c.givesUpAt)) + "."));
  }
}

// A part that shows no drop hint when pressed: the player tries it again and
// again, and when it gives up it says what it waited for.
TEST(AutoPlayerStuck, NamesTheDropHintItWaitedForWhileHoldingAPart) {
  World world;
  world.LoadSceneNow(9);
  AddCamera(world);
  Object& part = AddSprite(world, "wing", {-3, -2});
  part.AddCollider();
  bool landed = false;
  TestPart& tool = part.Add<TestPart>();
  tool.dropArrow = "Arrow";
  tool.arrowAt = {20, 20};   // outside the view: the hint never shows
  tool.place = {3, 2};
  tool.landed = &landed;
  AddSprite(world, "Arrow", {0, 0}, 0);
  AddSprite(world, "Arrow1", {-3, -1});
  auto player = NewPlayer();
  ASSERT_NE(player, nullptr);
  // Leaves room for the 60 s to run out although the player keeps pressing: repeated tries must
  // not count as something new.
  RunPlayer(world, *player, 100);
  ASSERT_TRUE(player->finished());
  EXPECT_EQ(player->exitCode(), 1);
  EXPECT_THAT(player->summary(), HasSubstr("stuck in build index 9: nothing new on the screen for 60 s, "
                                           "waiting for a drop hint while holding \"wing\""));
}

// ---------------------------------------------------------------- on the real content

// The app's own wiring on the real content, opened on the splash.
class RealGame : public GameHarness {
 public:
  explicit RealGame(const std::map<std::string, int32_t>& prefs = {}) : GameHarness({.prefs = prefs}) {
    if (ok()) LoadScene(0);
  }
};

TEST(AutoPlayerOnTheMenu, TapsPlayOnceTheIntroHasEndedAndNothingElse) {
  RealGame game;
  ASSERT_TRUE(game.ok());
  game.world().LoadSceneNow(2);
  // Read right after the jump to the menu, so the intro is timed from the menu's own start and not
  // from the splash.
  const double menuFrom = game.world().gameTime();
  auto player = NewPlayer();
  ASSERT_NE(player, nullptr);
  RunPlayer(game.world(), *player, 20, [&] { return game.world().sceneIndex() == 1; });
  ASSERT_EQ(game.world().sceneIndex(), 1);
  // The run stops as soon as scene 1 is up, so the last load event is the one that the tap on play
  // caused.
  EXPECT_GE(game.events().Of(EventKind::Load).back().time - menuFrom, 6.5) << "play works only after the intro";
  EXPECT_THAT(game.events().Texts(EventKind::Url), IsEmpty()) << "the rate button was left alone";
}

TEST(AutoPlayerOnTheLevelSelect, ChoosesTheHighestOpenLevel) {
  struct Case {
    const char* what;
    std::map<std::string, int32_t> prefs;
    int32_t chosen;   // build index of the level's first station
  };
  const Case cases[] = {
      {"fresh install", {}, 4},
      {"levels 2 and 3 open", {{"Level2Lock", 1}, {"Level3Lock", 1}}, 7},
      {"a gap before level 5", {{"Level2Lock", 1}, {"Level3Lock", 1}, {"Level5Lock", 1}}, 9},
      {"an odd value keeps the padlock", {{"Level2Lock", 1}, {"Level3Lock", 4}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RealGame game(c.prefs);
    ASSERT_TRUE(game.ok());
    game.world().LoadSceneNow(3);
    GameManager::Instance(game.world()).sceneNumber = 0;
    auto player = NewPlayer();
    ASSERT_NE(player, nullptr);
    RunPlayer(game.world(), *player, 10, [&] { return game.world().sceneIndex() == 1; });
    EXPECT_EQ(GameManager::Instance(game.world()).sceneNumber, c.chosen);
  }
}

// The loading scene is sent elsewhere behind the player's back, after it chose level 1.
TEST(AutoPlayerOnTheLevelSelect, EndsWhenTheLevelsSceneHasNoContentOrTheNextLevelStaysShut) {
  struct Case {
    const char* what;
    int32_t sentTo;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"a station not built", 99, 0, "level 1 goes on to build index 99, which has no scene content yet"},
      {"back without level 2 open", 3, 1, "finished level 1; level 1 is finished, but the level after it did not open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RealGame game;
    ASSERT_TRUE(game.ok());
    game.world().LoadSceneNow(3);
    auto player = NewPlayer();
    ASSERT_NE(player, nullptr);
    RunPlayer(game.world(), *player, 10, [&] { return game.world().sceneIndex() == 1; });
    ASSERT_EQ(game.world().sceneIndex(), 1);
    GameManager::Instance(game.world()).sceneNumber = c.sentTo;
    RunPlayer(game.world(), *player, 20);
    ASSERT_TRUE(player->finished());
    EXPECT_EQ(player->exitCode(), c.exitCode);
    EXPECT_THAT(player->summary(), HasSubstr(c.says));
  }
}

// ---------------------------------------------------------------- the binary

struct RunResult {
  // Stays -1 when the command could not be started, so it cannot be mistaken for a real exit code.
  int exitCode = -1;
  std::vector<std::string> lines;
};

// The shell splits the arguments into words. Error output is merged into the same pipe, so lines
// holds both streams.
RunResult RunHangar(const std::string& arguments) {
  RunResult run;
  const std::string command = std::string(HANGAR_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string line;
  // c is an int so that EOF stays distinct from a byte of value 255.
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      run.lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  // Keeps a last line that has no newline at its end.
  if (!line.empty()) run.lines.push_back(line);
  // pclose gives a wait status, which has to be unpacked; a process that did not exit normally is
  // reported as -1.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The hyphen belongs to the prefix, so 5 matches a name starting with "5-" but not one starting
// with "50-".
bool HasScene(int buildIndex) {
  for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(HANGAR_CONTENT_DIR) / "scenes"))
    if (file.path().filename().string().starts_with(std::to_string(buildIndex) + "-")) return true;
  return false;
}

// The text after "t=<time> " of a trace line.
std::string EventOf(const std::string& line) {
  // For example "t=1.25 load 3" becomes "load 3", and a line without a blank comes back whole.
  const size_t blank = line.find(' ');
  return blank == std::string::npos ? line : line.substr(blank + 1);
}

TEST(AutoPlayerRun, FromAFreshProfileItFinishesLevelOneAndComesBackWithLevelTwoOpen) {
  ASSERT_TRUE(HasScene(4)) << "the first station, molding, is part of the content";
  const RunResult run = RunHangar("--headless --autoplay --trace");
  std::vector<std::string> flow;
  std::string summary;
  for (const std::string& line : run.lines) {
    const std::string event = EventOf(line);
    // Keeps just scene loads and preference writes, in order, which is enough to follow the way
    // through the game.
    if (event.starts_with("load ") || event.starts_with("pref ")) flow.push_back(event);
    // Tests the whole line, because EventOf would have cut off the "autoplay:" at the first blank.
    // The last such line wins.
    if (line.starts_with("autoplay: ")) summary = line;
  }
  // Splash, menu, loading scene, level select, loading scene, first station. The preference must
  // be written before the return to the level select.
  const std::vector<std::string> levelOne = {"load 0", "load 2", "load 1", "load 3", "load 1",
                                             "load 4", "pref Level2Lock 1", "load 3"};
  // Guards the iterator range below, which would run past the end of a shorter flow.
  ASSERT_GE(flow.size(), levelOne.size()) << testing::PrintToString(run.lines);
  // Just the beginning is compared, because the player may go on to level 2 afterwards.
  EXPECT_EQ(std::vector<std::string>(flow.begin(), flow.begin() + static_cast<long>(levelOne.size())), levelOne);
  EXPECT_EQ(run.exitCode, 0) << summary;
  // Accepts "finished level 1;" as well as "finished levels 1, 2", but not level 10.
  EXPECT_THAT(summary, ::testing::ContainsRegex("finished levels? 1[;,]"));
  if (!HasScene(5)) {
    EXPECT_THAT(summary, HasSubstr("level 2 goes on to build index 5, which has no scene content yet"));
  }
}

// A scene started on its own: no fault for the advertising service that only the splash
// starts; the finale, which has no airplane then, says so once and goes to the level select,
// and the play goes on from there to the end.
TEST(AutoPlayerRun, AStationStartedOnItsOwnPlaysOnWithOnlyTheFaultsItMust) {
  struct Case {
    int scene;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {4, {}},
      {12, {}},
      {15, {"content fault: scene12: no airplane \"zandor1\" came from the paint station; going to the level select"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("build index " + std::to_string(c.scene));
    ASSERT_TRUE(HasScene(c.scene));
    const RunResult run = RunHangar("--headless --autoplay --scene " + std::to_string(c.scene));
    std::vector<std::string> faults;
    std::string summary;
    for (const std::string& line : run.lines) {
      if (line.starts_with("content fault: ")) faults.push_back(line);
      if (line.starts_with("autoplay: ")) summary = line;
    }
    EXPECT_EQ(faults, c.faults);
    EXPECT_EQ(run.exitCode, 0) << summary;
    EXPECT_THAT(summary, HasSubstr("reached the finale"));
  }
}

}  // namespace
}  // namespace hangar
