// The station checks of `hangar lint`: names a scene lacks, and drop zones
// that no drop hint arrow points into, on the molding scene and on copies of
// it with objects taken out.
#include "app/lint_stations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "kit/drag_tool.h"
#include "kit/work_tool.h"
#include "session/game_classes.h"
#include "session/temp_folder.h"

namespace hangar::app {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

const fs::path kMolding = fs::path(HANGAR_CONTENT_DIR) / "scenes" / "4-molding.json";

class LintStations : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses(registry_);
    std::string error;
    folder_ = TemporaryFolder::Create(error);
    ASSERT_TRUE(folder_) << error;
    fs::create_directories(folder_->path() / "scenes");
  }

  // A content folder holding the molding scene without the named objects.
  ContentLibrary MoldingWithout(const std::set<std::string>& removed) {
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(kMolding));
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end();)
      it = removed.count((*it)["name"].get<std::string>()) ? objects.erase(it) : it + 1;
    std::ofstream(folder_->path() / "scenes" / "4-molding.json") << scene.dump(1);
    auto loaded = ContentLibrary::Load(folder_->path(), registry_);
    if (auto* errors = std::get_if<std::vector<ContentError>>(&loaded)) {
      for (const ContentError& e : *errors) ADD_FAILURE() << e.ToString();
      return {};
    }
    return std::get<ContentLibrary>(std::move(loaded));
  }

  ComponentRegistry registry_;
  std::unique_ptr<TemporaryFolder> folder_;
};

TEST_F(LintStations, MoldingSceneHoldsEveryNameAndItsZoneIsPointedInto) {
  EXPECT_THAT(LintStationScenes(MoldingWithout({})), IsEmpty());
}

TEST_F(LintStations, ReportsEachNameTheSceneLacksForEachClassThatUsesIt) {
  EXPECT_THAT(
      LintStationScenes(MoldingWithout({"piece4", "Arrow1", "goodsound"})),
      UnorderedElementsAre(
          AllOf(HasSubstr("4-molding.json: object \"scene1\": "),
                HasSubstr("scene1 uses \"piece4\", which the scene lacks")),
          HasSubstr("scene1 uses \"Arrow1\""), HasSubstr("scene1 uses \"goodsound\""),
          HasSubstr("s1_Drag1 (attached by scene1) uses \"Arrow1\"")));
}

// Stand-in work tools of the molding station, each with the mould's drop zone
// and its own drop hint arrow.
const ClassInfo& ProbeInfo() {
  static const ClassInfo info{"s1_Probe", nullptr, {}};
  return info;
}
const Rect kMouldZone{-7.9f, -4.9f, -0.25f, 3.2f};

struct HintCase {
  const char* name;
  DropArrow arrow;
  HintArrow direction;
  bool pointsIn;
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class DropHints : public LintStations, public ::testing::WithParamInterface<HintCase> {};

TEST_P(DropHints, ZoneIsPointedIntoWhenTheTipStaysInsideOverTheWholeBob) {
  const HintCase& c = GetParam();
  const WorkToolTraits traits{.script = "scene1", .drop_arrow = c.arrow, .press_arrow = c.direction,
                          .zones = {{.rect = kMouldZone, .step = "BaltiRotate"}}};
  const StationDragTool tools[] = {{&ProbeInfo, "scene1", &traits}};
  const std::vector<std::string> faults = LintStationScenes(MoldingWithout({}), tools);
  if (c.pointsIn) {
    EXPECT_THAT(faults, IsEmpty());
  } else {
    EXPECT_THAT(faults, UnorderedElementsAre(AllOf(HasSubstr("object \"scene1\": s1_Probe drop zone 1"),
                                                   HasSubstr("no drop hint arrow points into it"))));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Molding, DropHints,
    ::testing::Values(
        HintCase{"MouldArrow", ArrowAt{-4.3f, 1.25f}, HintArrow::Down, true},
        HintCase{"AboveTheTop", ArrowAt{-4.3f, 3.75f}, HintArrow::Down, false},        // tip at 3.25
        HintCase{"TipJustInside", ArrowAt{-4.3f, 3.65f}, HintArrow::Down, true},       // tip 3.15 .. 2.95
        HintCase{"BobLeavesAtTheBottom", ArrowAt{-4.3f, -4.3f}, HintArrow::Down, false},  // tip -4.8 .. -5
        HintCase{"RightOfTheZone", ArrowAt{0, 1.25f}, HintArrow::Down, false},
        HintCase{"UpArrowFromBelow", ArrowAt{-4.3f, -5.3f}, HintArrow::Up, true},     // tip -4.8 .. -4.6
        HintCase{"OverTheBody", ArrowOver{"body"}, HintArrow::Down, false},           // the body stands right of it
        HintCase{"OverAWaitingMould", ArrowOverCounted{"balti", nullptr, 1, 6}, HintArrow::Down, false},
        HintCase{"OverTheCrane", ArrowOver{"crane"}, HintArrow::Down, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A zone live at one value of a counter counts only the drop hint arrow that
// the same counter places at that value: on the cutting scene, the piece of
// line 1 lies low on the left and the piece of line 2 high on the right.
int32_t ProbeLine(World&) { return 0; }

TEST_F(LintStations, ACountedZoneIsPointedIntoOnlyByTheArrowOfItsValue) {
  auto loaded = ContentLibrary::Load(HANGAR_CONTENT_DIR, registry_);
  ASSERT_TRUE(std::holds_alternative<ContentLibrary>(loaded));
  const ContentLibrary& content = std::get<ContentLibrary>(loaded);
  const Rect lowLeft{-4.35f, -3.02f, 3.08f, -0.18f}, highRight{1.473f, -0.739f, 3.84f, 2.24f};
  struct Case {
    const char* what;
    std::optional<CounterIs> line1, line2;
    Rect zone1, zone2;
    size_t faults;
  };
  const Case cases[] = {
      {"each line its own piece", CounterIs{ProbeLine, 1}, CounterIs{ProbeLine, 2}, lowLeft, highRight, 0},
      {"the zones swapped", CounterIs{ProbeLine, 1}, CounterIs{ProbeLine, 2}, highRight, lowLeft, 2},
      {"swapped, but live at any value", std::nullopt, std::nullopt, highRight, lowLeft, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WorkToolTraits traits{.script = "scene2",
                                .drop_arrow = ArrowOverCounted{"cut", ProbeLine, 1, 2},
                                .zones = {{.rect = c.zone1, .when = c.line1, .step = "ChalkMove1"},
                                          {.rect = c.zone2, .when = c.line2, .step = "ChalkMove1"}}};
    const StationDragTool tools[] = {{&ProbeInfo, "scene2", &traits}};
    const std::vector<std::string> faults = LintStationScenes(content, tools);
    EXPECT_EQ(faults.size(), c.faults) << testing::PrintToString(faults);
    for (const std::string& fault : faults) EXPECT_THAT(fault, HasSubstr("no drop hint arrow points into it"));
  }
}

// The content check sees exactly the drag tools the game can attach: every
// registered class that is a drag tool is in its list once, with the station
// script it serves (`sN_DragM` serves `sceneN`), and every tool of the list is
// registered. A work tool's zones go with it, and only a work tool's.
TEST_F(LintStations, ChecksEveryRegisteredDragToolAndNoOther) {
  std::set<std::string> registeredTools;
  for (const auto& [name, info] : registry_.all()) {
    const std::unique_ptr<Component> made = info->create ? info->create() : nullptr;
    if (dynamic_cast<const DragTool*>(made.get())) registeredTools.insert(name);
  }
  ASSERT_FALSE(registeredTools.empty());
  std::set<std::string> checked;
  for (const StationDragTool& tool : StationDragTools()) {
    const std::string name(tool.info().name);
    SCOPED_TRACE(name);
    EXPECT_TRUE(checked.insert(name).second) << "listed twice";
    EXPECT_EQ(registry_.Find(name), &tool.info());
    ASSERT_TRUE(name.starts_with("s") && name.find("_Drag") != std::string::npos);
    EXPECT_EQ(tool.script, "scene" + name.substr(1, name.find("_Drag") - 1));
    const std::unique_ptr<Component> made = tool.info().create();
    EXPECT_EQ(tool.work != nullptr, dynamic_cast<const WorkTool*>(made.get()) != nullptr);
    if (tool.work) {
      EXPECT_EQ(tool.work->script, tool.script);
    }
  }
  EXPECT_EQ(checked, registeredTools);
}

}  // namespace
}  // namespace hangar::app
