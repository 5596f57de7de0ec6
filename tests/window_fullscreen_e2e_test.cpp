// Full screen in the real window on a 1280x720 display with no window manager
// (where nothing but the game itself sizes its window): F11 and the parents'
// switch make the window cover the screen and the game draw for that size, so
// the whole level select shows, corner to corner, and presses land where aimed.
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "session/game_name.h"
#include "session/temp_folder.h"
#include "support/window_menu.h"
#include "support/x_session.h"

namespace hangar::app {
namespace {

namespace fs = std::filesystem;

constexpr int kDisplayWidth = 1280, kDisplayHeight = 720;
constexpr int kSameColour = 24;   // per channel: the window's picture and the game's own, drawn apart

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::array<int, 3> At(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2]};
  }
};

std::optional<Picture> ReadPicture(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (file.empty() || !png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height),
                  std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return std::nullopt;
  return picture;
}

// Points near the level select's four corners: the wall and the floor at the
// very corners, and a little further in the title's row, the tiles 4 and 8,
// the home button and "Watch the story".
struct Probe {
  const char* what;
  int x, y;   // in a 1280x720 picture of the level select
};
constexpr Probe kCorners[] = {
    {"top left", 3, 3},          {"top right", 1276, 3},         {"bottom left", 3, 716},
    {"bottom right", 1276, 716}, {"the title", 640, 100},        {"tile 4", 949, 230},
    {"tile 8", 949, 440},        {"the home button", 78, 640},   {"the story button", 1100, 625},
};

class WindowFullScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XSession::Available()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick's import";
    std::string error;
    folder_ = TemporaryFolder::Create(error);
    ASSERT_TRUE(folder_) << error;
    x_ = std::make_unique<XSession>(folder_->path(), kDisplayWidth, kDisplayHeight);
    ASSERT_TRUE(x_->ok()) << x_->error();
    // The game's own picture of the level select at the display's size, to hold the window's against.
    ChildProcess shot({HANGAR_BINARY, "--screenshot", (folder_->path() / "own").string(), "--scene", "3", "--at", "0.5"},
                      {}, folder_->path() / "own");
    ASSERT_EQ(shot.Wait(XSession::kPatience), 0);
    const std::optional<Picture> own = ReadPicture(folder_->path() / "own" / "scene-3.png");
    ASSERT_TRUE(own);
    own_ = *own;
  }

  // The probes where the screen shows `area` (the game drawn into that part of
  // it) in the colours of the game's own picture; one line per probe that does not.
  std::string Mismatches(const XSession::Geometry& area, const std::string& name) {
    const std::optional<Picture> screen = ReadPicture(x_->Picture(name));
    if (!screen) return "no picture of the screen";
    std::ostringstream faults;
    for (const Probe& probe : kCorners) {
      const int sx = area.x + probe.x * area.width / kDisplayWidth, sy = area.y + probe.y * area.height / kDisplayHeight;
      const std::array<int, 3> seen = screen->At(sx, sy), meant = own_.At(probe.x, probe.y);
      for (int c = 0; c < 3; ++c)
        if (std::abs(seen[c] - meant[c]) > kSameColour) {
          faults << probe.what << " at " << sx << "," << sy << ": " << seen[0] << " " << seen[1] << " " << seen[2]
                 << " on the screen, " << meant[0] << " " << meant[1] << " " << meant[2] << " drawn by the game\n";
          break;
        }
    }
    return faults.str();
  }
  // Takes pictures until the screen shows the level select over `area` (the
  // first frames at a new size may still be on their way).
  std::string LevelSelectShows(const XSession::Geometry& area) {
    std::string faults;
    int picture = 0;
    x_->WaitFor([&] { return (faults = Mismatches(area, "screen-" + std::to_string(++picture))).empty(); });
    return faults;
  }

  std::unique_ptr<TemporaryFolder> folder_;
  std::unique_ptr<XSession> x_;
  Picture own_;
};

const XSession::Geometry kWholeDisplay{0, 0, kDisplayWidth, kDisplayHeight};

TEST_F(WindowFullScreen, F11CoversTheDisplayWithTheWholeLevelSelectAndBackAgain) {
  ASSERT_TRUE(x_->StartGame(3)) << x_->error();
  ASSERT_TRUE(x_->WaitFor("Player Pref Lock 8")) << x_->Report();
  const XSession::Geometry windowed = x_->WindowGeometry();
  ASSERT_LT(windowed.width, kDisplayWidth) << "the window opens smaller than the display";

  x_->Key("F11");
  ASSERT_TRUE(x_->WaitFor(" pref ParentFullScreen 1")) << x_->Report();
  ASSERT_TRUE(x_->WaitForGeometry(kWholeDisplay)) << "at " << x_->WindowGeometry().width << "x"
                                                  << x_->WindowGeometry().height;
  EXPECT_EQ(LevelSelectShows(kWholeDisplay), "");

  // Presses map through the same size: level 1's tile, aimed at by the world's camera math.
  const Vec2 level1{-5.1f, 1.1f};
  const std::optional<std::string> press = x_->Tap(level1);
  ASSERT_TRUE(press) << x_->Report();
  ASSERT_TRUE(x_->WaitFor(" load 1")) << "one tap on level 1's tile\n" << x_->Report();
  std::istringstream numbers(press->substr(press->find(" input press ") + 13));
  Vec2 pressed;
  numbers >> pressed.x >> pressed.y;
  EXPECT_NEAR(pressed.x, level1.x, 0.05) << *press;
  EXPECT_NEAR(pressed.y, level1.y, 0.05) << *press;

  x_->Key("F11");
  ASSERT_TRUE(x_->WaitFor(" pref ParentFullScreen 0")) << x_->Report();
  EXPECT_TRUE(x_->WaitForGeometry(windowed)) << "back to its old place and size";
}

TEST_F(WindowFullScreen, StartedFullScreenItCoversTheDisplayAndF11GivesAWindowThatFits) {
  {
    PrefStore prefs(x_->profile(), kGameName, [](const std::string&) {});
    ASSERT_TRUE(prefs.SetInt("ParentFullScreen", 1));
  }
  ASSERT_TRUE(x_->StartGame(3)) << x_->error();
  ASSERT_TRUE(x_->WaitFor("Player Pref Lock 8")) << x_->Report();
  ASSERT_TRUE(x_->WaitForGeometry(kWholeDisplay));
  EXPECT_EQ(LevelSelectShows(kWholeDisplay), "");

  x_->Key("F11");
  ASSERT_TRUE(x_->WaitFor(" pref ParentFullScreen 0")) << x_->Report();
  ASSERT_TRUE(x_->WaitFor([&] { return x_->WindowGeometry().width < kDisplayWidth; }));
  const XSession::Geometry window = x_->WindowGeometry();
  EXPECT_EQ(window.width * kDisplayHeight, window.height * kDisplayWidth) << "a 16:9 window, no bands";
  EXPECT_EQ(LevelSelectShows(window), "") << "the game draws for the window's own size";
}

TEST_F(WindowFullScreen, TheParentsSwitchCoversTheDisplayAndTheLevelSelectShowsWhole) {
  ASSERT_TRUE(x_->StartGame(2)) << x_->error();
  ASSERT_TRUE(OpenParentsCorner(*x_));
  ASSERT_TRUE(TapButton(*x_, kCornerFullScreen, "fullToggle"));
  ASSERT_TRUE(x_->WaitFor(" pref ParentFullScreen 1")) << x_->Report();
  ASSERT_TRUE(x_->WaitForGeometry(kWholeDisplay));
  ASSERT_TRUE(x_->AwaitAim(kMenuNowhere)) << x_->Report();

  // Out of the corner and on to the level select, full screen all the way.
  ASSERT_TRUE(TapButton(*x_, kCornerClose, "cornerClose"));
  ASSERT_TRUE(x_->AwaitGameTime(kMenuButtonsOn, kMenuNowhere)) << x_->Report();
  ASSERT_TRUE(x_->Tap(kMenuPlay)) << x_->Report();
  ASSERT_TRUE(x_->WaitFor(" load 1")) << "one tap on play\n" << x_->Report();
  ASSERT_TRUE(x_->WaitFor(" load 3")) << x_->Report();
  EXPECT_EQ(x_->WindowGeometry(), kWholeDisplay);
  EXPECT_EQ(LevelSelectShows(kWholeDisplay), "");
}

}  // namespace
}  // namespace hangar::app
