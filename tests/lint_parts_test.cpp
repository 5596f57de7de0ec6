// `hangar lint` names every part that the game's scripts and tools ask of a
// named object: for one object of each scene, taken from a copy of the real
// content, the part a script plays, shows, moves along or switches is removed;
// lint names the object and the part, and play, when the built-in player
// reaches the use, reports the same object without it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lint_stations.h"
#include "autoplay/autoplay.h"
#include "session/game_classes.h"
#include "session/temp_folder.h"
#include "support/auto_play.h"
#include "support/game_harness.h"
#include "support/game_road.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One row of the table: which part to take off which object, and the text expected from each side.
// The two texts are kept apart because lint and play may word the same gap differently, as for
// "click", where lint speaks of the TapButton's sound and play of the sound itself.
struct MissingPart {
  const char* scene;      // the scene file
  int buildIndex;         // where play starts
  const char* object;
  const char* removed;    // the object's key in the scene file, or the class of one of its components
  const char* linted;     // what lint says of it
  const char* played;     // what play says of it
};
// GoogleTest calls this to show the parameter when a case fails, for example "7-welding.json Hit5
// without particles".
void PrintTo(const MissingPart& c, std::ostream* os) { *os << c.scene << " " << c.object << " without " << c.removed; }

using namespace expected;

// One object of each scene whose scripts ask a part of a named object.
const MissingPart kCases[] = {
    {"1-loading.json", kLoadingScene, "fillBar", "sprite", "object \"fillBar\" has no sprite",
     "object \"fillBar\" has no sprite"},
    {"2-main-menu.json", kMainMenu, "bgsound", "audio", "mainmenu: object \"bgsound\" has no audio source",
     "mainmenu: object \"bgsound\" has no audio source"},
    {"3-level-select.json", kLevelSelect, "lock2", "TapButton", "levels: object \"lock2\" has no TapButton",
     "object \"lock2\" has no TapButton"},
    {"3-level-select.json", kLevelSelect, "click", "audio",
     "TapButton buttonPressedSound: object \"click\" has no audio source",
     "sound \"click\" is not an object with an audio source"},
    {"4-molding.json", kMolding, "balti1", "collider",
     "s1_Drag1 (attached by scene1): object \"balti1\" has no box collider",
     "s1_Drag1: object \"balti1\" has no box collider"},
    {"5-cutting.json", kCutting, "hamersound", "audio", "scene2: object \"hamersound\" has no audio source",
     "scene2: object \"hamersound\" has no audio source"},
    {"6-door-cutting.json", kDoorCutting, "path1", "path", "scene3: object \"path1\" has no path",
     "scene3: object \"path1\" has no path"},
    {"7-welding.json", kWelding, "Hit5", "particles", "scene4: object \"Hit5\" has no particle effect",
     "scene4: object \"Hit5\" has no particle effect"},
    {"8-tyres.json", kTyres, "tyre1", "sprite", "s5_Drag1 (attached by scene5): object \"tyre1\" has no sprite",
     "s5_Drag1: object \"tyre1\" has no sprite"},
    {"9-exterior.json", kExterior, "door1", "collider", "(attached by scene6): object \"door1\" has no box collider",
     "s6_Drag1: object \"door1\" has no box collider"},
    {"10-interior.json", kInterior, "screw1", "sprite", "scene8: object \"screw1\" has no sprite",
     "scene8: object \"screw1\" has no sprite"},
    {"11-seats.json", kSeats, "chair1", "collider", "(attached by scene9): object \"chair1\" has no box collider",
     "s9_Drag1: object \"chair1\" has no box collider"},
    {"12-engine.json", kEngine, "machinesound", "audio", "scene10: object \"machinesound\" has no audio source",
     "scene10: object \"machinesound\" has no audio source"},
    {"13-testing.json", kTesting, "man", "animation", "scene11: object \"man\" has no sprite animation",
     "scene11: object \"man\" has no sprite animation"},
    {"14-paint.json", kPaint, "btn3", "TapButton", "scene7: object \"btn3\" has no TapButton",
     "object \"btn3\" has no TapButton"},
    {"14-paint.json", kPaint, "sprayP", "particles", "(attached by scene7): object \"sprayP\" has no particle effect",
     "s7_Drag1: object \"sprayP\" has no particle effect"},
    {"15-finale.json", kFinale, "replay", "TapButton", "scene12: object \"replay\" has no TapButton",
     "object \"replay\" has no TapButton"},
    {"16-intro.json", kIntro, "man2", "sprite", "scene0: object \"man2\" has no sprite",
     "scene0: object \"man2\" has no sprite"},
};

// A copy of the game's content with the one part taken off the one object.
class ContentWithout {
 public:
  // Works on a full copy, so the shipped content is never changed. If nothing was taken off,
  // removed() stays false, and the test must check that before it uses path().
  explicit ContentWithout(const MissingPart& c) {
    std::string error;
    folder_ = app::TemporaryFolder::Create(error);
    // ADD_FAILURE is used because the fatal ASSERT macros return from the function and do not
    // compile in a constructor. removed_ is still false after this return, which stops the test
    // before path() would follow the null folder_.
    if (!folder_) {
      ADD_FAILURE() << error;
      return;
    }
    fs::copy(HANGAR_CONTENT_DIR, path(), fs::copy_options::recursive);
    const fs::path file = path() / "scenes" / c.scene;
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    // Visits every object and does not stop at the first match, so objects sharing the name all
    // lose the part.
    for (auto& object : scene["objects"]) {
      if (object["name"] != c.object) continue;
      // The erase stands left of the || so that it runs even when removed_ is already true. It
      // returns how many keys went: 1 for "sprite" on fillBar, 0 for "TapButton" on lock2 when
      // that is a component class and not a key.
      removed_ = object.erase(c.removed) > 0 || removed_;
      // The same word is then tried as a component class, so a table row need not say which of the
      // two kinds it means.
      if (!object.contains("components")) continue;
      auto& components = object["components"];
      for (auto it = components.begin(); it != components.end();) {
        const bool match = (*it)["class"] == c.removed;
        removed_ = removed_ || match;
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
        // steps forward only when nothing was removed.
        it = match ? components.erase(it) : it + 1;
      }
      // Leaves no empty list behind, so the object reads as one that never had components.
      if (components.empty()) object.erase("components");
    }
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before lint or the game opens it.
    std::ofstream(file) << scene.dump(1);
  }
  // Valid only when the folder could be created, and only while this object lives.
  fs::path path() const { return folder_->path(); }
  bool removed() const { return removed_; }

 private:
  std::unique_ptr<app::TemporaryFolder> folder_;
  bool removed_ = false;
};

// Loads the content as the game would and returns lint's findings. Content that fails to load
// gives its load errors in the same list, so a broken copy shows up in the test's output as
// readable lines and not as an empty, clean result.
std::vector<std::string> Lint(const fs::path& content) {
  ComponentRegistry registry;
  // The classes have to be registered before loading, since the registry is what Load is given to
  // resolve component names.
  RegisterGameClasses(registry);
  auto loaded = ContentLibrary::Load(content, registry);
  if (auto* errors = std::get_if<std::vector<ContentError>>(&loaded)) {
    std::vector<std::string> lines;
    for (const ContentError& e : *errors) lines.push_back(e.ToString());
    return lines;
  }
  return app::LintStationScenes(std::get<ContentLibrary>(loaded));
}

// The baseline for the cases below: with no findings on the full content, whatever lint says about
// a copy comes from the part that was removed.
TEST(LintParts, TheGamesOwnContentLacksNoPart) { EXPECT_THAT(Lint(HANGAR_CONTENT_DIR), IsEmpty()); }

class LintNamesAMissingPart : public ::testing::TestWithParam<MissingPart> {};

TEST_P(LintNamesAMissingPart, ThatPlayWouldReport) {
  const MissingPart& c = GetParam();
  // Declared before the game so that it is destroyed after it, keeping the folder in place while
  // the game runs from it.
  const ContentWithout content(c);
  // Guards against a misspelt or outdated table row, which would otherwise test unchanged content.
  ASSERT_TRUE(content.removed()) << "the scene file has no such part";

  // Contains allows further findings, since one missing part can be used in several places. Both
  // pieces must stand in the same line: the scene file's name with the object lint lists it under,
  // and the expected text.
  EXPECT_THAT(Lint(content.path()),
              Contains(AllOf(HasSubstr(std::string(c.scene) + ": object \""), HasSubstr(c.linted))));

  GameHarness game({.contentDir = content.path().string()});
  ASSERT_TRUE(game.ok());
  game.LoadScene(c.buildIndex);
  auto player = app::MakeAutoPlayer();
  ASSERT_TRUE(player);
  // Searches all faults recorded so far for the expected text anywhere in them, so wording before
  // or after it does not matter.
  const auto reported = [&] {
    for (const std::string& fault : game.events().Texts(EventKind::Fault))
      if (fault.find(c.played) != std::string::npos) return true;
    return false;
  };
  // Ends as soon as the fault appears; 300 is the limit for a player that never reaches the use.
  RunPlayer(game.world(), *player, 300, reported);
  // Asked once more because the run also ends at its limit, and only this tells the two endings
  // apart.
  EXPECT_TRUE(reported()) << "play never said: " << c.played;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, LintNamesAMissingPart, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           // Gives names such as Hit5_particles. The scene is not part of the
                           // name, so two rows with the same object and the same removed part
                           // would clash, which GoogleTest does not accept.
                           std::string name = std::string(info.param.object) + "_" + info.param.removed;
                           // Test names may hold only letters, digits and underscores. The cast is
                           // needed because isalnum is undefined for negative char values.
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace hangar
