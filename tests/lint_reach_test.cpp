// The reach checks of `hangar lint`: a tool laid with its working end where
// the drop hint arrow points must set its zone off, on the shipped content and
// on copies of the cutting scene with a target moved or a working end taken away.
#include "app/lint_reach.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "session/game_classes.h"
#include "session/temp_folder.h"

namespace hangar::app {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const fs::path kContent = fs::path(HANGAR_CONTENT_DIR);
const fs::path kCutting = kContent / "scenes" / "5-cutting.json";

class LintReachTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses(registry_);
    std::string error;
    folder_ = TemporaryFolder::Create(error);
    ASSERT_TRUE(folder_) << error;
    fs::create_directories(folder_->path() / "scenes");
  }

  std::optional<ContentLibrary> Load(const fs::path& folder) {
    auto loaded = ContentLibrary::Load(folder, registry_);
    if (auto* errors = std::get_if<std::vector<ContentError>>(&loaded)) {
      for (const ContentError& e : *errors) ADD_FAILURE() << e.ToString();
      return std::nullopt;
    }
    return std::get<ContentLibrary>(std::move(loaded));
  }

  // A content folder holding the cutting scene as `change` leaves it.
  std::optional<ContentLibrary> CuttingWith(const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(kCutting));
    change(scene);
    std::ofstream(folder_->path() / "scenes" / "5-cutting.json") << scene.dump(1);
    return Load(folder_->path());
  }

  static nlohmann::json& Object(nlohmann::json& scene, const std::string& name) {
    for (nlohmann::json& o : scene["objects"])
      if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
  }

  ComponentRegistry registry_;
  std::unique_ptr<TemporaryFolder> folder_;
};

TEST_F(LintReachTest, EveryToolOfTheShippedContentReachesEveryRowWithItsWorkingEnd) {
  const std::optional<ContentLibrary> library = Load(kContent);
  ASSERT_TRUE(library);
  EXPECT_THAT(LintReach(*library).faults, IsEmpty());
}

// The lowest mark back where the hammer's working end cannot set the sheet off
// from it: the hammer would stand below the sheet's zone.
TEST_F(LintReachTest, ATargetMovedOutOfReachIsNamedByItsRow) {
  const struct {
    const char* what;
    const char* mark;
    std::vector<float> at;
    const char* row;
  } cases[] = {
      {"below the reach of the face", "s3", {0.16f, -2.54f}, "s2_Drag1 drop zone 3 "},
      {"the same mark on the second sheet", "s6", {0.16f, -2.54f}, "s2_Drag1 drop zone 6 "},
      {"too far right", "s2", {3.2f, -1.0f}, "s2_Drag1 drop zone 2 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto library = CuttingWith([&](nlohmann::json& scene) { Object(scene, c.mark)["position"] = c.at; });
    ASSERT_TRUE(library);
    const ReachReport report = LintReach(*library);
    EXPECT_THAT(report.faults,
                ElementsAre(AllOf(HasSubstr("5-cutting.json: object \"hammer\": "), HasSubstr(c.row),
                                  HasSubstr("where the drop hint arrow points"), HasSubstr("not 0.2 inside the zone"))));
  }
}

TEST_F(LintReachTest, AToolWhoseArtDeclaresNoWorkingEndIsAFault) {
  const auto library = CuttingWith([](nlohmann::json& scene) { scene["art"]["chalk"].erase("workingEnd"); });
  ASSERT_TRUE(library);
  EXPECT_THAT(LintReach(*library).faults,
              ElementsAre(AllOf(HasSubstr("object \"pensil\""), HasSubstr("s2_Drag2: the tool's art declares no workingEnd"))));
}

// Held by its body, a tool with a collider far larger than its zone's room
// leaves the zone: a note, not a fault.
TEST_F(LintReachTest, AToolHeldByItsBodyOutsideTheZoneIsANoteOnly) {
  const auto library = CuttingWith([](nlohmann::json& scene) {
    Object(scene, "hammer")["collider"] = {{"size", {4, 4}}, {"center", {0, 0}}};
  });
  ASSERT_TRUE(library);
  const ReachReport report = LintReach(*library);
  EXPECT_THAT(report.faults, IsEmpty());
  EXPECT_THAT(report.notes, Contains(AllOf(HasSubstr("object \"hammer\": s2_Drag1 drop zone 3 "),
                                           HasSubstr("held by its body"))));
  const auto shipped = Load(kContent);
  ASSERT_TRUE(shipped);
  EXPECT_THAT(LintReach(*shipped).notes, Not(Contains(HasSubstr("s2_Drag1")))) << "the shipped hammer is held anywhere";
}

TEST(ReachMargin, IsAFifthOfTheSmallerSideUpToAFifthOfAUnit) {
  const struct {
    Rect zone;
    float margin;
  } cases[] = {
      {{-3.95f, -3.02f, 2.2f, 2.05f}, 0.2f},   // the sheet
      {{0, 0, 0.8f, 0.8f}, 0.16f},             // a part's square
      {{0, 0, 5, 0.5f}, 0.1f},                 // long and thin: its smaller side counts
      {{0, 0, 1, 1}, 0.2f},                    // exactly where the two meet
  };
  for (const auto& c : cases) EXPECT_NEAR(ReachMargin(c.zone), c.margin, 1e-6);
}

}  // namespace
}  // namespace hangar::app
