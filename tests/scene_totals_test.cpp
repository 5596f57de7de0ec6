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
#include "support/test_folder.h"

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
    folder_ = test::FreshTestFolder("scene_totals_test");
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
       {"the scene holds 35000 objects; a scene may hold at most 1000",
        "the scene holds 17500000 particles; a scene may hold at most 3000"}},
      {"7 bursts of 500", Objects(7, Burst), {"the scene holds 3500 particles; a scene may hold at most 3000"}},
      {"1001 objects", Objects(1001, Empty), {"the scene holds 1001 objects; a scene may hold at most 1000"}},
      {"31 sprites of 100 squares",
       Objects(31, Squares),
       {"the scene draws 3100 shapes at once; a scene may draw at most 3000"}},
      {"41 labels of 100 bytes",
       Objects(41, Label),
       {"the scene draws 4100 bytes of labels at once; a scene may draw at most 4000"}},
      {"7 polygons of 1000 points",
       Objects(7, Polygon),
       {"the scene draws 7000 points of lines and polygons at once; a scene may draw at most 6000"}},
      // 1000 objects, 3000 particles, 6000 points, 4000 bytes of labels and 2946 shapes.
      {"at the limits",
       Objects(6, Burst) + ",\n" + Objects(29, Squares) + ",\n" + Objects(6, Polygon) + ",\n" +
           Objects(40, Label) + ",\n" + Objects(919, Empty),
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
