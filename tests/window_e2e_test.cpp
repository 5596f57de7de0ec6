// The window's executable: the screenshot command, and the real window under
// Xvfb driven by xdotool. The tests wait on what the window's trace file
// shows, each wait with a deadline; a check that something did not happen
// first waits for a sign that the input in question arrived.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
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

struct PngSize {
  png_uint_32 width, height;
};

// The size of a PNG file as libpng reads it; none (with the reason in the test log) when it is no PNG file.
std::optional<PngSize> SizeOfPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    ADD_FAILURE() << file << ": " << image.message;
    return std::nullopt;
  }
  const PngSize size{image.width, image.height};
  // The read stops after the header, so what libpng holds has to be let go here;
  // png_image_finish_read would otherwise do that.
  png_image_free(&image);
  return size;
}

// A file that does not exist gives no lines, which the tests rely on while the program has yet to
// write its trace. A last line without its newline is returned as it stands, so a trace read while
// it is being written may end in half a line.
std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Gives each test a folder of its own for pictures, traces, profiles and the output of its child
// processes, so tests that run side by side do not share files.
class WindowProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    folder_ = TemporaryFolder::Create(error);
    ASSERT_TRUE(folder_) << error;
  }
  fs::path Path(const std::string& name) const { return folder_->path() / name; }

  std::unique_ptr<TemporaryFolder> folder_;
};

TEST_F(WindowProgram, ScreenshotsArePicturesOfEachSceneAsked) {
  ChildProcess run({HANGAR_BINARY, "--screenshot", Path("shots").string(), "--scene", "2", "--scene", "0"}, {},
            Path("screenshot"));
  ASSERT_TRUE(run.started());
  ASSERT_EQ(run.Wait(120), 0) << Joined(ReadLines(Path("screenshot.err")));
  for (const char* name : {"scene-0.png", "scene-2.png"}) {
    const std::optional<PngSize> size = SizeOfPng(Path("shots") / name);
    ASSERT_TRUE(size) << name;
    EXPECT_EQ(size->width, 1280u) << name;
    EXPECT_EQ(size->height, 720u) << name;
  }
  EXPECT_FALSE(fs::exists(Path("shots") / "scene-1.png"));

  ChildProcess missing({HANGAR_BINARY, "--screenshot", Path("shots").string(), "--scene", "999"}, {}, Path("missing"));
  EXPECT_EQ(missing.Wait(120), 2);
  EXPECT_NE(Joined(ReadLines(Path("missing.err"))).find("no scene file for build index 999"), std::string::npos);
}

TEST_F(WindowProgram, TheLargestLabelsAndBurstsTheContentAcceptsAreDrawn) {
  // The longest, tallest label, also scaled far up and turned, and the largest burst.
  const std::string content = (fs::path(HANGAR_TEST_FIXTURES) / "window" / "largest").string();
  ChildProcess run({HANGAR_BINARY, "--content", content, "--screenshot", Path("shots").string(), "--scene", "0", "--scene",
             "1", "--scene", "2", "--scene", "3", "--seconds", "0.5"},
            {}, Path("largest"));
  ASSERT_TRUE(run.started());
  ASSERT_EQ(run.Wait(120), 0) << Joined(ReadLines(Path("largest.err")));
  for (const char* name : {"scene-0.png", "scene-1.png", "scene-2.png", "scene-3.png"})
    EXPECT_TRUE(SizeOfPng(Path("shots") / name)) << name;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The splash and the loading scene go on to the next scene before they settle. Each is shown
// as it looked shortly before, the same picture on a fresh temporary profile and on a given
// one (a different way to the picture), and not the scene it went to.
TEST_F(WindowProgram, ASceneThatLeavesIsShownAsItLastLookedWhateverTheProfile) {
  const std::vector<std::string> scenes = {"--scene", "0", "--scene", "1", "--scene", "2"};
  std::vector<std::string> temporary = {HANGAR_BINARY, "--screenshot", Path("temporary").string()};
  std::vector<std::string> given = {HANGAR_BINARY, "--screenshot", Path("given").string(), "--profile",
                                    Path("profile").string()};
  temporary.insert(temporary.end(), scenes.begin(), scenes.end());
  given.insert(given.end(), scenes.begin(), scenes.end());
  ChildProcess onTemporary(temporary, {}, Path("temporary"));
  ChildProcess onGiven(given, {}, Path("given"));
  ASSERT_EQ(onTemporary.Wait(120), 0) << Joined(ReadLines(Path("temporary.err")));
  ASSERT_EQ(onGiven.Wait(120), 0) << Joined(ReadLines(Path("given.err")));
  for (const char* name : {"scene-0.png", "scene-1.png", "scene-2.png"}) {
    const std::string picture = Bytes(Path("temporary") / name);
    EXPECT_FALSE(picture.empty()) << name;
    EXPECT_TRUE(picture == Bytes(Path("given") / name)) << name;
  }
  EXPECT_NE(Bytes(Path("temporary") / "scene-1.png"), Bytes(Path("temporary") / "scene-2.png"))
      << "the loading scene is not shown by the main menu it goes to";
}

// The RGBA pixel at (x, y) of a PNG file.
std::array<uint8_t, 4> PixelOf(const fs::path& file, int x, int y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // A file that cannot be read gives four zeros.
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  const size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

TEST_F(WindowProgram, APictureWaitsForTheSceneToSettleOrIsTakenAtTheTimeAsked) {
  ChildProcess settled({HANGAR_BINARY, "--screenshot", Path("settled").string(), "--scene", "2"}, {}, Path("settled"));
  ChildProcess early({HANGAR_BINARY, "--screenshot", Path("early").string(), "--scene", "2", "--at", "0.5"}, {}, Path("early"));
  ASSERT_EQ(settled.Wait(120), 0);
  ASSERT_EQ(early.Wait(120), 0);
  // The green ring of the play button below its centre where it comes to rest (-0.78, -1.98): in the
  // settled menu it is there; half a second in, the floor.
  const int x = static_cast<int>((-0.78 + 80.0 / 9) / (160.0 / 9) * 1280), y = static_cast<int>((5 + 2.73) / 10 * 720);
  const std::array<uint8_t, 4> there = PixelOf(Path("settled") / "scene-2.png", x, y);
  const std::array<uint8_t, 4> notYet = PixelOf(Path("early") / "scene-2.png", x, y);
  EXPECT_GT(there[1], there[0] + 60) << "green: the play button";
  EXPECT_LT(notYet[1], notYet[0] + 30) << "the floor: the button has not come in";
}

// The real window on a private X server, driven by xdotool as a player would.
class WindowEndToEnd : public WindowProgram {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    WindowProgram::SetUp();
    x_ = std::make_unique<XSession>(folder_->path(), 1600, 1000);
    ASSERT_TRUE(x_->ok()) << x_->error();
  }
  void TearDown() override { x_.reset(); }

  // Game time past `t`, told by taps where nothing is.
  void AwaitGameTime(double t) { ASSERT_TRUE(x_->AwaitGameTime(t, kMenuNowhere)) << x_->Report(); }
  // The game time of the first line holding `text`.
  double TimeOfFirst(const std::string& text) { return TimeOf(x_->Holding(text).front()); }

  void KeepScreenshot(const std::string& name) {
    if (!OnPath("import")) return;
    const fs::path file = fs::current_path() / name;
    x_->X({"import", "-window", "root", file.string()});
    std::cout << "window picture: " << file.string() << '\n';
  }

  std::unique_ptr<XSession> x_;
};

// The world point of an "input press X Y" line.
Vec2 PressAt(const std::string& line) {
  std::istringstream numbers(line.substr(line.find(" input press ") + 13));
  Vec2 p;
  numbers >> p.x >> p.y;
  return p;
}

TEST_F(WindowEndToEnd, TappingPlayInALetterboxedWindowLeavesTheMainMenu) {
  ASSERT_TRUE(x_->StartGame(2)) << x_->error();
  // Taller than 16:9: bands above and below the game.
  x_->X({"xdotool", "windowsize", "--sync", x_->windowId(), "1000", "800"});
  const XSession::Geometry g = x_->WindowGeometry();
  ASSERT_EQ(g.width, 1000);
  ASSERT_EQ(g.height, 800);

  // A press in the top band lands above the view: the window has taken in its new size.
  const auto band = x_->Tap(std::pair{g.x + g.width / 2, g.y + 20});
  ASSERT_TRUE(band) << x_->Report();
  EXPECT_GT(PressAt(*band).y, 5) << *band;

  ASSERT_NO_FATAL_FAILURE(AwaitGameTime(kMenuButtonsOn));
  const auto press = x_->Tap(kMenuPlay);
  ASSERT_TRUE(press) << x_->Report();
  const bool left = x_->WaitFor(" load 1");
  KeepScreenshot("window_e2e.png");
  ASSERT_TRUE(left) << "one tap on play leaves the menu\n" << x_->Report();
  EXPECT_NEAR(PressAt(*press).x, kMenuPlay.x, 0.05);
  EXPECT_NEAR(PressAt(*press).y, kMenuPlay.y, 0.05);
  EXPECT_EQ(x_->Count(" load 1"), 1u) << "loaded once";
}

TEST_F(WindowEndToEnd, TheBackKeyOpensTheExitDialogAndYesQuits) {
  ASSERT_TRUE(x_->StartGame(2)) << x_->error();
  ASSERT_NO_FATAL_FAILURE(AwaitGameTime(kMenuButtonsOn));   // the back key opens the dialog once the intro is over
  x_->Key("Escape");
  ASSERT_TRUE(x_->WaitFor(" input back")) << "the window did not take the back key\n" << x_->Report();
  constexpr double kDialogSlide = 1.5;   // seconds the dialog takes to slide in
  ASSERT_NO_FATAL_FAILURE(AwaitGameTime(TimeOfFirst(" input back") + kDialogSlide + 0.1));
  const Vec2 yes{0, -0.3f};   // the dialog's yes button once it has slid in
  ASSERT_TRUE(x_->Tap(yes)) << x_->Report();
  ASSERT_TRUE(x_->WaitFor(" quit")) << x_->Report();
  EXPECT_EQ(x_->GameExit(XSession::kPatience), 0) << "the window closes when the game quits\n" << x_->Report();
}

// The mixer's output as the disk audio driver wrote it: mono floats.
std::vector<float> AudioWritten(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  // The program may still be writing, so the size is a snapshot: a sample cut in half is dropped
  // by the division, and the vector is trimmed to what was really read. A missing file gives no
  // samples rather than an exception.
  std::vector<float> samples(error ? 0 : size / sizeof(float));
  if (samples.empty()) return samples;
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  samples.resize(static_cast<size_t>(in.gcount()) / sizeof(float));
  return samples;
}

float Loudest(const std::vector<float>& samples, size_t from, size_t to) {
  float loudest = 0;
  // The end is cut to the samples there are. An empty range gives 0, the same as silence, so tests
  // first make sure that samples were written before they ask for silence.
  for (size_t i = from; i < std::min(to, samples.size()); ++i) loudest = std::max(loudest, std::fabs(samples[i]));
  return loudest;
}

TEST_F(WindowEndToEnd, AClickOnPlayIsHeardAsTheMenuLeaves) {
  {
    PrefStore prefs(x_->profile(), app::kGameName, [](const std::string&) {});
    ASSERT_TRUE(prefs.SetInt("ParentMusic", 0));   // the music off: only the button's sound is heard
  }
  ASSERT_TRUE(x_->StartGame(2, "disk")) << x_->error();
  ASSERT_NO_FATAL_FAILURE(AwaitGameTime(kMenuButtonsOn));
  const size_t beforeTap = AudioWritten(x_->audioFile()).size();
  ASSERT_TRUE(x_->Tap(kMenuPlay)) << x_->Report();
  ASSERT_TRUE(x_->WaitFor(" load 1")) << x_->Report();
  ASSERT_NO_FATAL_FAILURE(AwaitGameTime(TimeOfFirst(" load 1") + 0.8));   // the tap's sound has been mixed
  const std::vector<float> heard = AudioWritten(x_->audioFile());
  ASSERT_GT(heard.size(), beforeTap) << "the disk audio driver writes the mixer's output";
  EXPECT_EQ(Loudest(heard, 0, beforeTap), 0.0f) << "with the music off the menu is silent before the tap";
  EXPECT_GT(Loudest(heard, beforeTap, heard.size()), 0.05f) << "the tap's sound plays on into the next scene";
}

TEST_F(WindowEndToEnd, EscapeInTheMoldingStationReturnsToTheLevelSelect) {
  ASSERT_TRUE(x_->StartGame(4)) << x_->error();
  x_->Key("Escape");
  ASSERT_TRUE(x_->WaitFor(" input back")) << "the window did not take the back key\n" << x_->Report();
  ASSERT_TRUE(x_->WaitFor(" load 3")) << x_->Report();
  EXPECT_EQ(x_->Count(" pref "), 0u) << "no lock is written\n" << x_->Report();
}

TEST_F(WindowEndToEnd, TheParentsCornerOpensOnlyThroughTheGateAndMutingSilencesTheMixer) {
  ASSERT_TRUE(x_->StartGame(2, "disk")) << x_->error();
  // The corner's toggles do nothing while the corner is shut: three taps on
  // the music toggle's place, each seen taken, and a later tap whose frame
  // comes after theirs.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(x_->Tap(kCornerMusic)) << x_->Report();
  ASSERT_TRUE(x_->Tap(kMenuNowhere)) << x_->Report();
  EXPECT_EQ(x_->Count(" input press "), 4u);
  EXPECT_EQ(x_->Count("ParentMusic"), 0u) << x_->Report();

  ASSERT_TRUE(OpenParentsCorner(*x_));
  const std::vector<float> musicOn = AudioWritten(x_->audioFile());
  EXPECT_GT(Loudest(musicOn, 0, musicOn.size()), 0.02f) << "the music plays";
  ASSERT_TRUE(x_->Tap(kCornerMusic)) << x_->Report();
  ASSERT_TRUE(x_->WaitFor(" pref ParentMusic 0")) << x_->Report();
  ASSERT_TRUE(x_->Tap(kCornerSounds)) << x_->Report();
  ASSERT_TRUE(x_->WaitFor(" pref ParentSounds 0")) << x_->Report();
  // What was mixed before the mute has been written half a second on; a second more is silent.
  const double mutedAt = TimeOfFirst(" pref ParentSounds 0");
  ASSERT_NO_FATAL_FAILURE(AwaitGameTime(mutedAt + 0.5));
  const size_t muted = AudioWritten(x_->audioFile()).size();
  ASSERT_NO_FATAL_FAILURE(AwaitGameTime(mutedAt + 1.5));
  const std::vector<float> after = AudioWritten(x_->audioFile());
  ASSERT_GT(after.size(), muted);
  EXPECT_EQ(Loudest(after, muted, after.size()), 0.0f) << "music and sounds off: the mixer is silent";
}

}  // namespace
}  // namespace hangar::app
