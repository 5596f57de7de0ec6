/*
 * Runs the game on a private X server and deals with it from outside: input goes in through short
 * xdotool runs, and what the game did comes back through its trace file, which is read again for
 * each question. ChildProcess carries the game and the X clients, while Xvfb is spawned directly,
 * since its display number comes back over a pipe. StartGame must come before taps and geometry,
 * which need the window it finds. A failure is kept in error_, which ok() and Report() read.
 */
#include "support/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/world.h"

extern char** environ;

namespace hangar::app {

namespace fs = std::filesystem;

namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr auto kBetweenProbes = std::chrono::milliseconds(100);

std::string FileText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& extra,
                           const fs::path& output) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The extra entries stand before the inherited ones: getenv commonly returns the first match, so
  // a DISPLAY given here wins over the one the test runs under.
  std::vector<std::string> env = extra;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  // Taken only once env is full, because growing the vector could move the strings these pointers
  // lead to.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string out = output.string() + ".out", err = output.string() + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A pid of 0 marks a child that never started; Wait and the destructor then leave it alone.
  if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  // With an exit code kept the child is already reaped, and its id could belong to another process
  // by now.
  if (pid_ > 0 && !exitCode_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> ChildProcess::Wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!exitCode_ && pid_ > 0) {
    int status = 0;
    // Looks at the child before the clock, so Wait(0) still finds one that has ended.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A child ended by a signal gives 128 plus the signal's number, as a shell does: 137 for
      // SIGKILL.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (std::chrono::steady_clock::now() > deadline) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return exitCode_;
}

// Skips the "t=" and stops at the first character that is no part of a number, so "t=12.350 load
// 3" gives 12.35.
double TimeOf(const std::string& line) { return std::atof(line.c_str() + 2); }

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  return false;
}

bool XSession::Available() { return OnPath("Xvfb") && OnPath("xdotool") && OnPath("import"); }

XSession::XSession(fs::path folder, int width, int height) : folder_(std::move(folder)), profile_(folder_ / "profile") {
  int ends[2];
  if (pipe(ends) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  const std::string fd = std::to_string(ends[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                        nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  // Nothing of the test's own output is handed on: ctest waits for its pipe to close, and a
  // server that outlived a test that died would hold it open.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The test's own write end must go, or a server that died early would not show as end of file
  // and the read below would wait out its patience.
  close(ends[1]);
  if (spawned != 0) {
    server_ = 0;
    close(ends[0]);
    error_ = "cannot start Xvfb";
    return;
  }
  std::string number;
  pollfd wait{ends[0], POLLIN, 0};
  // Reads up to the newline, so the digits 42 give display ":42"; a closed pipe, or kPatience
  // without a byte, ends the loop early.
  char c = 0;
  while (poll(&wait, 1, static_cast<int>(kPatience * 1000)) > 0 && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(ends[0]);
  if (number.empty()) error_ = "Xvfb gave no display number";
  display_ = ":" + number;
}

XSession::~XSession() {
  // The game is a client of the server, so it ends first.
  game_.reset();
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

std::string XSession::X(const std::vector<std::string>& args) {
  const fs::path output = folder_ / "x-client";
  ChildProcess client(args, {"DISPLAY=" + display_}, output);
  // Having no exit code within kPatience differs from 0 too, so a hung client counts as failed and
  // is killed when it goes out of scope.
  if (client.Wait(kPatience) != 0) {
    error_ = args[0] + " failed: " + FileText(output.string() + ".err");
    return {};
  }
  return FileText(output.string() + ".out");
}

bool XSession::StartGame(int scene, const std::string& audioDriver) {
  // In sanitizer builds the window's process ends with what the X and D-Bus libraries that SDL
  // loads keep to the end, which cannot be told apart from a leak of ours there.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  game_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{HANGAR_BINARY, "--scene", std::to_string(scene), "--profile", profile_.string()},
      std::vector<std::string>{"DISPLAY=" + display_, "SDL_AUDIODRIVER=" + audioDriver,
                               "SDL_DISKAUDIOFILE=" + audioFile().string(),
                               "HANGAR_TRACE_FILE=" + (folder_ / "trace.txt").string(),
                               "ASAN_OPTIONS=" + std::string(sanitizerOptions ? sanitizerOptions : "") +
                                   ":detect_leaks=0"},
      folder_ / "game");
  if (!game_->started()) {
    error_ = "cannot start " + std::string(HANGAR_BINARY);
    return false;
  }
  windowId_ = GameWindow();
  if (windowId_.empty()) {
    error_ = "no game window came: " + Report();
    return false;
  }
  if (!WaitFor(" load " + std::to_string(scene))) {
    error_ = "the game did not load its first scene: " + Report();
    return false;
  }
  const Geometry g = WindowGeometry();
  X({"xdotool", "mousemove", std::to_string(g.x + g.width / 2), std::to_string(g.y + g.height / 2)});
  return ok();
}

std::string XSession::GameWindow() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
  for (;;) {
    const std::string id = X({"xdotool", "search", "--sync", "--name", "^Little Hangar$"});
    // Only a window lost during the search is tried again; another failure, or a search cut off at
    // kPatience, returns an empty id with error_ set.
    const bool windowWentAway = !ok() && error_.find("BadWindow") != std::string::npos;
    if (!windowWentAway || std::chrono::steady_clock::now() > deadline || (game_ && game_->Wait(0)))
      return id.substr(0, id.find('\n'));
    error_.clear();
  }
}

XSession::Geometry XSession::WindowGeometry() {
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

bool XSession::WaitForGeometry(const Geometry& wanted) {
  return WaitFor([&] { return WindowGeometry() == wanted; });
}

std::pair<int, int> XSession::ScreenPoint(Vec2 world) {
  const Geometry g = WindowGeometry();
  // A scratch world lends its starting camera. The point it gives is relative to the window, so
  // the window's corner is added: 640 in a window at x 100 is 740 on the screen.
  World math;
  math.screen().width = g.width;
  math.screen().height = g.height;
  const Vec2 p = math.WorldToScreen({world.x, world.y, 0});
  return {g.x + static_cast<int>(std::lround(p.x)), g.y + static_cast<int>(std::lround(p.y))};
}

std::optional<std::string> XSession::Tap(std::pair<int, int> at) {
  // Pointer first, then a plain press and release: a click aimed with --window lands at (0,0).
  X({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
  // Counted before the press, so that older taps in the trace do not satisfy the waits, and so
  // that the new press is the line at this index.
  const size_t presses = Count(" input press "), releases = Count(" input release");
  X({"xdotool", "mousedown", "1"});
  const bool pressed = WaitFor(" input press ", presses + 1);
  // Released even when the press was not seen, so the button is not left held for the next tap.
  X({"xdotool", "mouseup", "1"});
  const bool released = WaitFor(" input release", releases + 1);
  if (!pressed || !released) {
    error_ = "the window did not take a tap at " + std::to_string(at.first) + "," + std::to_string(at.second);
    return std::nullopt;
  }
  return Holding(" input press ")[presses];
}

bool XSession::Probe(Vec2 nowhere, const std::function<bool(const std::string& press)>& done,
                     const std::string& never) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
  for (;;) {
    const std::optional<std::string> press = Tap(nowhere);
    if (!press) return false;
    if (done(*press)) return true;
    // Looked at only between taps: a tap under way may run past it, with the waits of its own.
    if (std::chrono::steady_clock::now() > deadline) {
      error_ = never;
      return false;
    }
    std::this_thread::sleep_for(kBetweenProbes);
  }
}

bool XSession::AwaitGameTime(double t, Vec2 nowhere) {
  // A press's trace line carries the game's own time, so the taps serve as the clock.
  return Probe(nowhere, [t](const std::string& press) { return TimeOf(press) >= t; },
               "game time never reached " + std::to_string(t));
}

bool XSession::AwaitAim(Vec2 nowhere) {
  constexpr float kNear = 0.05f;   // world units: a pixel or two
  return Probe(
      nowhere,
      [nowhere](const std::string& press) {
        // The marker is 13 characters long and the world point follows it: " input press -8 1"
        // gives (-8, 1).
        std::istringstream numbers(press.substr(press.find(" input press ") + 13));
        Vec2 p;
        numbers >> p.x >> p.y;
        return std::fabs(p.x - nowhere.x) < kNear && std::fabs(p.y - nowhere.y) < kNear;
      },
      "no press landed where aimed");
}

// Names no window, so the key goes to whichever has the focus: the game's, once StartGame has put
// the pointer over it.
void XSession::Key(const std::string& name) { X({"xdotool", "key", name}); }

std::vector<std::string> XSession::Trace() const {
  std::ifstream in(folder_ / "trace.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> XSession::Holding(const std::string& text) const {
  std::vector<std::string> lines;
  for (std::string& line : Trace())
    if (line.find(text) != std::string::npos) lines.push_back(std::move(line));
  return lines;
}

bool XSession::WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    // A game that has ended writes no more, but its last lines may have come after the check
    // above, hence one more look.
    if (game_ && game_->Wait(0)) return done();
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

fs::path XSession::Picture(const std::string& name) {
  const fs::path file = folder_ / (name + ".png");
  X({"import", "-window", "root", file.string()});
  return fs::exists(file) ? file : fs::path();
}

std::string XSession::Report() const {
  std::string text = error_.empty() ? "" : error_ + "\n";
  text += "trace:\n";
  for (const std::string& line : Trace()) text += line + "\n";
  return text + "game's errors:\n" + FileText(folder_ / "game.err");
}

}  // namespace hangar::app
