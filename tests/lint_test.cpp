// `hangar lint`: the tap-button binding check on scene content with a stand-in button class
// that has the real one's field names, the shipped scenes, and the faults the game finds as it plays.
#include "app/lint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/component.h"
#include "platform/world.h"
#include "session/game_classes.h"

namespace hangar::app {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The expected fault texts spell a binding as class and field, such as "TapButton.TouchUp", so
// renaming the class or a field here breaks the matches below.
class TapButton : public Component {
  HANGAR_CLASS(TapButton)
 public:
  ObjectRef targetObject;
  int32_t ObjectNumber = 0;
  std::string TouchDown, TouchUp;
};
HANGAR_CLASS_INFO(TapButton, .steps = {},
                  .fields = {HANGAR_FIELD(TapButton, targetObject), HANGAR_FIELD(TapButton, ObjectNumber),
                             HANGAR_FIELD(TapButton, TouchDown), HANGAR_FIELD(TapButton, TouchUp)},
                  .uses = {});

// One step takes no argument and the other an int32_t, so this one target serves both arity
// mistakes: a binding that calls SceneNumberCalling without a number and one that calls play with
// a number.
class Receiver : public Component {
  HANGAR_CLASS(Receiver)
 public:
  void play() {}
  void SceneNumberCalling(int32_t) {}
};
HANGAR_CLASS_INFO(Receiver, .steps = {HANGAR_STEP(Receiver, play), HANGAR_STEP(Receiver, SceneNumberCalling)},
                  .fields = {}, .uses = {});

TEST(Lint, TapButtonBindingsNeedAStepOfTheRightArityOnTheTarget) {
  ComponentRegistry registry;
  registry.Add<TapButton>();
  registry.Add<Receiver>();
  auto loaded = ContentLibrary::Load(std::filesystem::path(HANGAR_TEST_FIXTURES) / "lint", registry);
  // std::get throws on the wrong alternative, so content that fails to load has to end the test
  // here.
  ASSERT_TRUE(std::holds_alternative<ContentLibrary>(loaded));

  // ElementsAre is exhaustive and ordered: exactly these five faults, in this order. A sixth, say
  // for a binding that is correct, fails the test as well.
  EXPECT_THAT(
      LintScenes(std::get<ContentLibrary>(loaded), registry),
      ElementsAre(AllOf(HasSubstr("0-buttons.json: object \"needs-argument\": field \"TapButton.TouchUp\": "),
                        HasSubstr("offers \"SceneNumberCalling\" only with an argument")),
                  AllOf(HasSubstr("object \"takes-none\": field \"TapButton.TouchUp\": "),
                        HasSubstr("offers \"play\" only without an argument")),
                  AllOf(HasSubstr("object \"unknown-step\": field \"TapButton.TouchDown\": "),
                        HasSubstr("target \"receiver\" (components: Receiver) offers no step \"Jump\"")),
                  AllOf(HasSubstr("object \"bare-target\": field \"TapButton.TouchUp\": "),
                        HasSubstr("target \"bare\" (components: none) offers no step \"play\"")),
                  AllOf(HasSubstr("object \"down-without-target\": field \"TapButton.TouchDown\": "),
                        HasSubstr("targetObject is not set"))));
}

}  // namespace
}  // namespace hangar::app

namespace hangar::app {
namespace {

TEST(Lint, TheShippedScenesAreClean) {
  std::ostringstream out;
  EXPECT_EQ(RunLint(HANGAR_CONTENT_DIR, out), 0) << out.str();
  EXPECT_THAT(out.str(), ::testing::EndsWith("scenes, no faults\n"));
}

}  // namespace
}  // namespace hangar::app

// ---------------------------------------------------------------- what the game checks as it plays

namespace hangar::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Returns a reference into the scene, so the caller's edits land in the document itself. The first
// object of that name wins. When there is none, the test is marked failed and a static null value
// is returned, because a reference has to outlive the call.
Json& ObjectNamed(Json& scene, const std::string& name) {
  for (Json& object : scene["objects"])
    if (object["name"] == name) return object;
  ADD_FAILURE() << "no object " << name;
  static Json none;
  return none;
}

// The molding scene with one fault put in: lint reports it, and the game, playing the scene
// for a while, reports the same fault.
TEST(Lint, ReportsTheFaultsTheGameFindsAsItStartsAndPlaysAScene) {
  // Each case pairs one edit of the scene with a piece of text that must turn up twice: in what
  // lint reports and in the faults of the played world.
  const struct {
    const char* name;
    std::function<void(Json&)> damage;
    const char* fault;
  } cases[] = {
      {"a station scene without its camera object",
       [](Json& scene) {
         Json& objects = scene["objects"];
         for (auto it = objects.begin(); it != objects.end(); ++it)
           if (it->contains("camera")) {
             // Erasing invalidates the iterator, so the loop must stop at once; only the first
             // object with a camera goes.
             objects.erase(it);
             break;
           }
       },
       "scene1: the scene has no object with a camera"},
      {"a hint arrow the station shows without a sprite", [](Json& scene) { ObjectNamed(scene, "Arrow1").erase("sprite"); },
       "scene1: object \"Arrow1\" has no sprite"},
      {"a blink behaviour on an object without a sprite",
       [](Json& scene) { scene["objects"].push_back({{"name", "lamp"}, {"components", {{{"class", "BlinkEffect"}}}}}); },
       "BlinkEffect: object \"lamp\" has no sprite"},
  };
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("lint_test-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder / "scenes");
    // Parsed afresh for each case, so the damage of one case does not carry over into the next.
    Json scene = Json::parse(std::ifstream(fs::path(HANGAR_CONTENT_DIR) / "scenes" / "4-molding.json"));
    c.damage(scene);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the library is loaded from it.
    std::ofstream(folder / "scenes" / "4-molding.json") << scene.dump(1);

    ComponentRegistry registry;
    RegisterGameClasses(registry);
    auto loaded = ContentLibrary::Load(folder, registry);
    ASSERT_TRUE(std::holds_alternative<ContentLibrary>(loaded));
    const ContentLibrary& library = std::get<ContentLibrary>(loaded);
    // Contains rather than an exact list, as one piece of damage may cause further faults.
    EXPECT_THAT(LintScenes(library, registry), ::testing::Contains(HasSubstr(c.fault)));

    World world;
    RegisterGameClasses(world.registry());
    world.SetSceneLoader(MakeSceneLoader(library));
    ASSERT_TRUE(world.LoadSceneNow(4));
    // 1200 frames of 1/60 s are 20 seconds of play, which leaves time for faults that appear only
    // after the scene has started.
    for (int frame = 0; frame < 20 * 60; ++frame) world.Frame(1.0 / 60);
    EXPECT_THAT(world.faults(), ::testing::Contains(HasSubstr(c.fault)));
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace hangar::app
