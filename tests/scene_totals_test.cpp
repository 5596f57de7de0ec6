// What one scene may hold in total, through `hangar lint` on a content folder
// of one generated scene: a scene past a total is refused with a line naming
// the total and its limit, however small each of its parts is; a scene at
// the limits passes.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/limited_run.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// `count` objects, each made by `object` from its number.
std::string Objects(int count, const std::string& (*object)(int, std::string&)) {
  std::string list, one;
  for (int i = 0; i < count; ++i) list += (i ? ",\n" : "") + object(i, one);
  return list;
}

const std::string& Burst(int i, std::string& out) {
  return out = R"({"name": "burst)" + std::to_string(i) + R"(", "particles": {"count": 500}})";
}
const std::string& Empty(int i, std::string& out) { return out = R"({"name": "thing)" + std::to_string(i) + R"("})"; }
// A sprite of one frame of 100 small squares.
const std::string& Squares(int i, std::string& out) {
  out = R"({"name": "squares)" + std::to_string(i) + R"(", "sprite": {"shapes": [)";
  for (int s = 0; s < 100; ++s) out += std::string(s ? ", " : "") + R"({"rect": {"center": [0, 0], "size": [0.1, 0.1]}})";
  return out += "]}}";
}
// A label of 100 bytes.
const std::string& Label(int i, std::string& out) {
  return out = R"({"name": "label)" + std::to_string(i) + R"(", "sprite": {"shapes": [{"text": ")" +
               std::string(100, 'x') + R"(", "center": [0, 0]}]}})";
}
// A polygon of 1000 points.
const std::string& Polygon(int i, std::string& out) {
  out = R"({"name": "polygon)" + std::to_string(i) + R"(", "sprite": {"shapes": [{"polygon": [)";
  for (int p = 0; p < 1000; ++p) out += std::string(p ? ", " : "") + "[" + std::to_string(p % 7) + ", " + std::to_string(p % 5) + "]";
  return out += "]}]}}";
}

class SceneTotals : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("scene_totals_test-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "scenes");
    fs::copy_file(fs::path(HANGAR_CONTENT_DIR) / "settings.json", folder_ / "settings.json");
  }
  void TearDown() override { fs::remove_all(folder_); }

  test::RunOutcome Lint(const std::string& objects) {
    std::ofstream(folder_ / "scenes" / "4-heavy.json") << R"({"scene": "heavy", "objects": [)" << objects << "]}\n";
    return test::RunHangar({"lint", "--content", folder_.string()});
  }
  fs::path folder_;
};

TEST_F(SceneTotals, AScenePastATotalIsRefusedNamingItAndOneAtTheLimitsPasses) {
  struct Case {
    const char* what;
    std::string objects;
    std::vector<std::string> faults;   // empty: the scene passes
  };
  const Case cases[] = {
      {"35000 bursts of 500 particles",
       Objects(35000, Burst),
       {"the scene holds 35000 objects; a scene may hold at most 2000",
        "the scene holds 17500000 particles; a scene may hold at most 20000"}},
      {"41 bursts of 500", Objects(41, Burst), {"the scene holds 20500 particles; a scene may hold at most 20000"}},
      {"2001 objects", Objects(2001, Empty), {"the scene holds 2001 objects; a scene may hold at most 2000"}},
      {"101 sprites of 100 squares",
       Objects(101, Squares),
       {"the scene draws 10100 shapes at once; a scene may draw at most 10000"}},
      {"201 labels of 100 bytes",
       Objects(201, Label),
       {"the scene draws 20100 bytes of labels at once; a scene may draw at most 20000"}},
      {"51 polygons of 1000 points",
       Objects(51, Polygon),
       {"the scene draws 51000 points of lines and polygons at once; a scene may draw at most 50000"}},
      // 2000 objects, 20000 particles, 50000 points, 20000 bytes of labels and 9950 shapes.
      {"at the limits",
       Objects(40, Burst) + ",\n" + Objects(97, Squares) + ",\n" + Objects(50, Polygon) + ",\n" +
           Objects(200, Label) + ",\n" + Objects(1613, Empty),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::RunOutcome run = Lint(c.objects);
    EXPECT_EQ(run.exitCode, c.faults.empty() ? 0 : 1) << run.out << run.err;
    for (const std::string& fault : c.faults) EXPECT_THAT(run.out + run.err, HasSubstr("4-heavy.json: " + fault));
  }
}

}  // namespace
}  // namespace hangar
