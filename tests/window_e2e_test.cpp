// The window's executable: the screenshot command, and the real window under
// Xvfb driven by xdotool. The window waits on what its trace file shows, each
// wait with a deadline; a check that something did not happen first waits
// for a sign that the input in question arrived.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/prefs.h"
#include "platform/world.h"
#include "session/game_name.h"
#include "session/temp_folder.h"
#include "shell/parental_gate.h"
#include "support/game_harness.h"

extern char** environ;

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
  png_image_free(&image);
  return size;
}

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

// A child process with the test's environment plus `extra` ("NAME=value"),
// its output in files; killed (by its own id) if it is still running at the end.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& extra, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    env_ = extra;
    for (char** e = environ; *e; ++e) env_.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = output.string() + ".out", err = output.string() + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && !exitCode_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  // The exit code once it has ended within `seconds`.
  std::optional<int> Wait(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!exitCode_ && pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else if (std::chrono::steady_clock::now() > deadline) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return exitCode_;
  }

 private:
  std::vector<std::string> env_;
  pid_t pid_ = 0;
  std::optional<int> exitCode_;
};

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  return false;
}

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
  Child run({HANGAR_BINARY, "--screenshot", Path("shots").string(), "--scene", "2", "--scene", "0"}, {},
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

  Child missing({HANGAR_BINARY, "--screenshot", Path("shots").string(), "--scene", "999"}, {}, Path("missing"));
  EXPECT_EQ(missing.Wait(120), 2);
  EXPECT_NE(Joined(ReadLines(Path("missing.err"))).find("no scene file for build index 999"), std::string::npos);
}

TEST_F(WindowProgram, TheLargestLabelsAndBurstsTheContentAcceptsAreDrawn) {
  // The longest, tallest label, also scaled far up and turned, and the largest burst.
  const std::string content = (fs::path(HANGAR_TEST_FIXTURES) / "window" / "largest").string();
  Child run({HANGAR_BINARY, "--content", content, "--screenshot", Path("shots").string(), "--scene", "0", "--scene",
             "1", "--scene", "2", "--scene", "3", "--seconds", "0.5"},
            {}, Path("largest"));
  ASSERT_TRUE(run.started());
  ASSERT_EQ(run.Wait(120), 0) << Joined(ReadLines(Path("largest.err")));
  for (const char* name : {"scene-0.png", "scene-1.png", "scene-2.png", "scene-3.png"})
    EXPECT_TRUE(SizeOfPng(Path("shots") / name)) << name;
}

// The RGBA pixel at (x, y) of a PNG file.
std::array<uint8_t, 4> PixelOf(const fs::path& file, int x, int y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  const size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

TEST_F(WindowProgram, APictureWaitsForTheSceneToSettleOrIsTakenAtTheTimeAsked) {
  Child settled({HANGAR_BINARY, "--screenshot", Path("settled").string(), "--scene", "2"}, {}, Path("settled"));
  Child early({HANGAR_BINARY, "--screenshot", Path("early").string(), "--scene", "2", "--at", "0.5"}, {}, Path("early"));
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
// The lines holding `text`.
std::vector<std::string> Holding(const std::vector<std::string>& trace, const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : trace)
    if (line.find(text) != std::string::npos) lines.push_back(line);
  return lines;
}

// The game time of a trace line ("t=12.350 ...").
double TimeOf(const std::string& line) { return std::atof(line.c_str() + 2); }

class WindowEndToEnd : public WindowProgram {
 protected:
  static constexpr double kPatience = 60;   // seconds: a slow machine, or one shared with a build
  // Where a tap hits nothing in the scenes tapped here: the main menu (its gate
  // and corner have no use for a tap on their backdrop) and the loading scene.
  static constexpr Vec2 kNowhere{-8, 1};
  // The main menu's buttons come on after its intro: a wait of 0.5 s, then
  // moves of 2, 1, 1 and 1 s and a wait of 1 s; and a frame to spare.
  static constexpr double kMenuButtonsOn = 6.5 + 0.1;

  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    WindowProgram::SetUp();
    StartServer();
  }

  void TearDown() override {
    window_.reset();
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  // Xvfb on a display number of its own choosing (-displayfd), so parallel tests never meet.
  void StartServer() {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string fd = std::to_string(ends[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    // Nothing of the test's own output is handed on: ctest waits for its pipe to close, and a server
    // that outlives a test that died would hold it open.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    ASSERT_EQ(spawned, 0) << "cannot start Xvfb";
    std::string number;
    pollfd wait{ends[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, static_cast<int>(kPatience * 1000)) > 0 && read(ends[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(ends[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display number";
    display_ = ":" + number;
  }

  // Runs an X client to its end; its standard output.
  std::string X(std::vector<std::string> args) {
    const fs::path output = Path("x-client");
    Child client(args, {"DISPLAY=" + display_}, output);
    EXPECT_EQ(client.Wait(kPatience), 0) << args[0] << " " << args[1];
    std::ifstream in(output.string() + ".out");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void StartWindow(int scene, const std::string& audioDriver = "dummy") {
    // In sanitizer builds the window's process ends with what the X and D-Bus libraries that SDL loads
    // (and unloads) keep to the end, which cannot be told apart from a leak of ours there. The
    // drawing tests above run the window's own code under the leak checker instead.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    window_ = std::make_unique<Child>(
        std::vector<std::string>{HANGAR_BINARY, "--scene", std::to_string(scene), "--profile", Path("profile").string()},
        std::vector<std::string>{
            "DISPLAY=" + display_, "SDL_AUDIODRIVER=" + audioDriver, "SDL_DISKAUDIOFILE=" + Path("audio.raw").string(),
            "HANGAR_TRACE_FILE=" + Path("trace.txt").string(),
            "ASAN_OPTIONS=" + std::string(sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0"},
        Path("window"));
    ASSERT_TRUE(window_->started());
    const std::string id = X({"xdotool", "search", "--sync", "--name", "^Little Hangar$"});
    windowId_ = id.substr(0, id.find('\n'));
    ASSERT_FALSE(windowId_.empty());
    // The game has started once its first scene is in the trace; the pointer
    // over the window gives it the keyboard (the server's focus follows the pointer).
    ASSERT_TRUE(WaitFor(" load " + std::to_string(scene))) << Joined(ReadLines(Path("window.err")));
    const Geometry g = WindowGeometry();
    X({"xdotool", "mousemove", std::to_string(g.x + g.width / 2), std::to_string(g.y + g.height / 2)});
  }

  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Geometry WindowGeometry() {
    Geometry g;
    std::istringstream lines(X({"xdotool", "getwindowgeometry", "--shell", windowId_}));
    for (std::string line; std::getline(lines, line);) {
      const std::string key = line.substr(0, line.find('='));
      const int value = std::atoi(line.substr(line.find('=') + 1).c_str());
      if (key == "X") g.x = value;
      if (key == "Y") g.y = value;
      if (key == "WIDTH") g.width = value;
      if (key == "HEIGHT") g.height = value;
    }
    return g;
  }

  // The root-window point of a world point, by the world's own camera math at
  // the window's size (the scenes here keep the camera at its start).
  std::pair<int, int> ScreenPoint(Vec2 world) {
    const Geometry g = WindowGeometry();
    World math;
    math.screen().width = g.width;
    math.screen().height = g.height;
    const Vec2 p = math.WorldToScreen({world.x, world.y, 0});
    return {g.x + static_cast<int>(std::lround(p.x)), g.y + static_cast<int>(std::lround(p.y))};
  }

  // The trace file's lines so far.
  std::vector<std::string> Trace() { return ReadLines(Path("trace.txt")); }

  // Waits until the trace satisfies `done`, for kPatience seconds at most and
  // no longer than the window runs; the trace then, or nothing.
  std::optional<std::vector<std::string>> WaitFor(const std::function<bool(const std::vector<std::string>&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
    for (;;) {
      const bool ended = window_->Wait(0).has_value();
      std::vector<std::string> trace = Trace();
      if (done(trace)) return trace;
      if (ended || std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Waits for the `count`-th line holding `text`.
  std::optional<std::vector<std::string>> WaitFor(const std::string& text, size_t count = 1) {
    return WaitFor([&](const std::vector<std::string>& trace) { return Holding(trace, text).size() >= count; });
  }

  // A press, seen taken in the trace, then its release, seen too: each in a
  // frame of its own, as a child's tap is (a press and a release in one frame
  // reach no button). The press's trace line, or nothing when the window did
  // not take it.
  std::optional<std::string> Tap(std::pair<int, int> at) {
    // Pointer first, then a plain press and release: a click aimed with --window lands at (0,0).
    X({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
    const size_t presses = Holding(Trace(), " input press ").size();
    const size_t releases = Holding(Trace(), " input release").size();
    X({"xdotool", "mousedown", "1"});
    const auto pressed = WaitFor(" input press ", presses + 1);
    X({"xdotool", "mouseup", "1"});
    const auto released = WaitFor(" input release", releases + 1);
    if (!pressed || !released) {
      ADD_FAILURE() << "the window did not take a tap at " << at.first << "," << at.second << "\n"
                    << Joined(Trace()) << Joined(ReadLines(Path("window.err")));
      return std::nullopt;
    }
    return Holding(*pressed, " input press ")[presses];
  }

  // Game time as the trace shows it now: the time of a tap where nothing is.
  double GameTimeNow() {
    const auto press = Tap(ScreenPoint(kNowhere));
    return press ? TimeOf(*press) : std::numeric_limits<double>::infinity();
  }
  // Taps where nothing is until game time has passed `t`: the window's game
  // runs at the speed of the clock, or slower after a stall.
  void AwaitGameTime(double t) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
    while (GameTimeNow() < t) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "game time never reached " << t << "\n" << Joined(Trace());
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  void KeepScreenshot(const std::string& name) {
    if (!OnPath("import")) return;
    const fs::path file = fs::current_path() / name;
    X({"import", "-window", "root", file.string()});
    std::cout << "window picture: " << file.string() << '\n';
  }

  std::string display_;
  pid_t server_ = 0;
  std::unique_ptr<Child> window_;
  std::string windowId_;
};

// Each "input press X Y" line, as world coordinates.
std::vector<Vec2> Presses(const std::vector<std::string>& trace) {
  std::vector<Vec2> presses;
  for (const std::string& line : trace) {
    const size_t at = line.find(" input press ");
    if (at == std::string::npos) continue;
    std::istringstream numbers(line.substr(at + 13));
    Vec2 p;
    numbers >> p.x >> p.y;
    presses.push_back(p);
  }
  return presses;
}

TEST_F(WindowEndToEnd, TappingPlayInALetterboxedWindowLeavesTheMainMenu) {
  ASSERT_NO_FATAL_FAILURE(StartWindow(2));
  // Taller than 16:9: bands above and below the game.
  X({"xdotool", "windowsize", "--sync", windowId_, "1000", "800"});
  const Geometry g = WindowGeometry();
  ASSERT_EQ(g.width, 1000);
  ASSERT_EQ(g.height, 800);

  // A press in the top band lands above the view: the window has taken in its new size.
  const auto band = Tap({g.x + g.width / 2, g.y + 20});
  ASSERT_TRUE(band);
  EXPECT_GT(Presses({*band}).front().y, 5) << *band;

  AwaitGameTime(kMenuButtonsOn);
  const Vec2 play{-0.78f, -1.98f};   // where the play button comes to rest after the intro
  const auto press = Tap(ScreenPoint(play));
  ASSERT_TRUE(press);
  const auto trace = WaitFor(" load 1");
  KeepScreenshot("window_e2e.png");
  ASSERT_TRUE(trace) << "one tap on play leaves the menu\n" << Joined(Trace()) << Joined(ReadLines(Path("window.err")));
  const Vec2 pressed = Presses({*press}).front();
  EXPECT_NEAR(pressed.x, play.x, 0.05);
  EXPECT_NEAR(pressed.y, play.y, 0.05);
  EXPECT_EQ(Holding(*trace, " load 1").size(), 1u) << "loaded once";
}

TEST_F(WindowEndToEnd, TheBackKeyOpensTheExitDialogAndYesQuits) {
  ASSERT_NO_FATAL_FAILURE(StartWindow(2));
  AwaitGameTime(kMenuButtonsOn);   // the back key opens the dialog once the intro is over
  X({"xdotool", "key", "Escape"});
  const auto back = WaitFor(" input back");
  ASSERT_TRUE(back) << "the window did not take the back key\n" << Joined(Trace());
  constexpr double kDialogSlide = 1.5;   // seconds the dialog takes to slide in
  AwaitGameTime(TimeOf(Holding(*back, " input back").front()) + kDialogSlide + 0.1);
  const Vec2 yes{0, -0.3f};   // the dialog's yes button once it has slid in
  ASSERT_TRUE(Tap(ScreenPoint(yes)));
  const auto trace = WaitFor(" quit");
  ASSERT_TRUE(trace) << Joined(Trace()) << Joined(ReadLines(Path("window.err")));
  EXPECT_EQ(window_->Wait(kPatience), 0) << "the window closes when the game quits\n"
                                         << Joined(ReadLines(Path("window.err")));
}

// The mixer's output as the disk audio driver wrote it: mono floats.
std::vector<float> AudioWritten(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  std::vector<float> samples(error ? 0 : size / sizeof(float));
  if (samples.empty()) return samples;
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  samples.resize(static_cast<size_t>(in.gcount()) / sizeof(float));
  return samples;
}

float Loudest(const std::vector<float>& samples, size_t from, size_t to) {
  float loudest = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) loudest = std::max(loudest, std::fabs(samples[i]));
  return loudest;
}

TEST_F(WindowEndToEnd, AClickOnPlayIsHeardAsTheMenuLeaves) {
  {
    PrefStore prefs(Path("profile"), app::kGameName, [](const std::string&) {});
    ASSERT_TRUE(prefs.SetInt("ParentMusic", 0));   // the music off: only the button's sound is heard
  }
  ASSERT_NO_FATAL_FAILURE(StartWindow(2, "disk"));
  AwaitGameTime(kMenuButtonsOn);
  const Vec2 play{-0.78f, -1.98f};
  const size_t beforeTap = AudioWritten(Path("audio.raw")).size();
  ASSERT_TRUE(Tap(ScreenPoint(play)));
  const auto trace = WaitFor(" load 1");
  ASSERT_TRUE(trace) << Joined(Trace()) << Joined(ReadLines(Path("window.err")));
  AwaitGameTime(TimeOf(Holding(*trace, " load 1").front()) + 0.8);   // the tap's sound has been mixed
  const std::vector<float> heard = AudioWritten(Path("audio.raw"));
  ASSERT_GT(heard.size(), beforeTap) << "the disk audio driver writes the mixer's output";
  EXPECT_EQ(Loudest(heard, 0, beforeTap), 0.0f) << "with the music off the menu is silent before the tap";
  EXPECT_GT(Loudest(heard, beforeTap, heard.size()), 0.05f) << "the tap's sound plays on into the next scene";
}

TEST_F(WindowEndToEnd, EscapeInTheMoldingStationReturnsToTheLevelSelect) {
  ASSERT_NO_FATAL_FAILURE(StartWindow(4));
  X({"xdotool", "key", "Escape"});
  ASSERT_TRUE(WaitFor(" input back")) << "the window did not take the back key\n" << Joined(Trace());
  const auto trace = WaitFor(" load 3");
  ASSERT_TRUE(trace) << Joined(Trace()) << Joined(ReadLines(Path("window.err")));
  EXPECT_EQ(Joined(*trace).find(" pref "), std::string::npos) << "no lock is written";
}

// The gate's first question in a menu started on its own with the default seed:
// nothing in the menu draws from the random source before it.
int FirstGateAnswer() {
  GameHarness game;
  game.LoadScene(2);
  game.RunSeconds(0.1);
  ParentalGate& gate = *game.world().Find("parentalGate")->Get<ParentalGate>();
  gate.Ask(ParentalGate::kCorner);
  return gate.answer();
}

TEST_F(WindowEndToEnd, TheParentsCornerOpensOnlyThroughTheGateAndMutingSilencesTheMixer) {
  const int answer = FirstGateAnswer();
  ASSERT_NO_FATAL_FAILURE(StartWindow(2, "disk"));
  const Vec2 parents{-7.3f, -4.35f}, music{2.2f, 2.0f}, sounds{2.2f, 0.9f};
  // The corner's toggles do nothing while the corner is shut: three taps on
  // the music toggle's place, each seen taken, and a later tap whose frame
  // comes after theirs.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(ScreenPoint(music)));
  GameTimeNow();
  EXPECT_EQ(Holding(Trace(), " input press ").size(), 4u);
  EXPECT_EQ(Joined(Trace()).find("ParentMusic"), std::string::npos);

  ASSERT_TRUE(Tap(ScreenPoint(parents)));
  ASSERT_TRUE(WaitFor(" sound parents play")) << "the gate opens at one tap\n" << Joined(Trace());
  constexpr double kRearm = 0.3;   // seconds a tap button waits after a tap before it takes the next
  double tapped = 0;
  char lastDigit = 0;
  for (char digit : std::to_string(answer)) {
    if (digit == lastDigit) AwaitGameTime(tapped + kRearm + 0.1);
    const int key = digit == '0' ? 9 : digit - '1';   // keys 1..5 above, 6..9 and 0 below
    const std::string heard = " sound key" + std::string(1, digit) + " play";
    const size_t before = Holding(Trace(), heard).size();
    ASSERT_TRUE(Tap(ScreenPoint({-3.4f + 1.7f * static_cast<float>(key % 5), key < 5 ? -1.15f : -2.55f})));
    const auto trace = WaitFor(heard, before + 1);
    ASSERT_TRUE(trace) << "the gate's key " << digit << " took no tap\n" << Joined(Trace());
    tapped = TimeOf(Holding(*trace, heard).back());
    lastDigit = digit;
  }
  const std::vector<float> musicOn = AudioWritten(Path("audio.raw"));
  EXPECT_GT(Loudest(musicOn, 0, musicOn.size()), 0.02f) << "the music plays";
  ASSERT_TRUE(Tap(ScreenPoint(music)));
  ASSERT_TRUE(WaitFor(" pref ParentMusic 0")) << Joined(Trace()) << Joined(ReadLines(Path("window.err")));
  ASSERT_TRUE(Tap(ScreenPoint(sounds)));
  const auto off = WaitFor(" pref ParentSounds 0");
  ASSERT_TRUE(off) << Joined(Trace());
  // What was mixed before the mute has been written half a second on; a second more is silent.
  const double mutedAt = TimeOf(Holding(*off, " pref ParentSounds 0").front());
  AwaitGameTime(mutedAt + 0.5);
  const size_t muted = AudioWritten(Path("audio.raw")).size();
  AwaitGameTime(mutedAt + 1.5);
  const std::vector<float> after = AudioWritten(Path("audio.raw"));
  ASSERT_GT(after.size(), muted);
  EXPECT_EQ(Loudest(after, muted, after.size()), 0.0f) << "music and sounds off: the mixer is silent";
}

}  // namespace
}  // namespace hangar::app
