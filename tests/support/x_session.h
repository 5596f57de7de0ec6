#pragma once
// The game's real window on a private X server with no window manager (Xvfb),
// driven by xdotool as a player would: the window's trace (HANGAR_TRACE_FILE)
// says what the game did, and `import` takes pictures of the whole screen.
//
//   XSession x(folder, 1280, 720);
//   ASSERT_TRUE(x.ok()) << x.error();
//   ASSERT_TRUE(x.StartGame(3)) << x.error();
//   x.Key("F11");
//   EXPECT_TRUE(x.WaitFor(" pref ParentFullScreen 1"));
//   ASSERT_TRUE(x.Tap(Vec2{-5.1f, 1.1f})) << x.error();
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace hangar::app {

// A child process with the test's environment plus `extra` ("NAME=value"), its
// standard output and error in `<output>.out` and `<output>.err`; killed (by
// its own id) if it is still running when this goes.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& extra,
               const std::filesystem::path& output);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool started() const { return pid_ > 0; }
  // The exit code once it has ended within `seconds`.
  std::optional<int> Wait(double seconds);

 private:
  pid_t pid_ = 0;
  std::optional<int> exitCode_;
};

// The game time of a trace line ("t=12.350 ...").
double TimeOf(const std::string& line);

// True when `program` is an executable file in a folder of PATH.
bool OnPath(const std::string& program);

class XSession {
 public:
  // Seconds anything may take on a slow machine, or one shared with a build.
  static constexpr double kPatience = 60;

  // The programs it needs: Xvfb, xdotool and ImageMagick's import.
  static bool Available();

  // Starts Xvfb with one screen of this size, on a display number of its own
  // choosing; `folder` takes the trace, the pictures and the programs' output.
  XSession(std::filesystem::path folder, int width, int height);
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  ~XSession();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }

  // Runs an X client to its end; its standard output (empty, with error() set, when it failed).
  std::string X(const std::vector<std::string>& args);

  // Starts `hangar` at build index `scene` with a profile of its own and SDL's
  // audio driver `audioDriver` ("disk" writes the mix to audioFile()), waits
  // for its window and its first scene in the trace, and moves the pointer
  // over it (the server's focus follows the pointer: the keys go to it); false
  // (with error()) when it did not come.
  bool StartGame(int scene, const std::string& audioDriver = "dummy");
  // The game's profile folder, `<folder>/profile` (filled before the start, a test sets its choices).
  const std::filesystem::path& profile() const { return profile_; }
  std::filesystem::path audioFile() const { return folder_ / "audio.raw"; }
  // The game's exit code once it has ended within `seconds`.
  std::optional<int> GameExit(double seconds) { return game_ ? game_->Wait(seconds) : std::nullopt; }

  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
  };
  Geometry WindowGeometry();
  const std::string& windowId() const { return windowId_; }
  // Until the window has this geometry; false when it has not within kPatience.
  bool WaitForGeometry(const Geometry& wanted);

  // The screen point of a world point, by the world's own camera math at the
  // window's size and place now (scenes whose camera stays at its start).
  std::pair<int, int> ScreenPoint(Vec2 world);
  // A tap as a child's is: the pointer moved there, a press seen taken in the
  // trace, then its release seen too, each in a frame of its own (a press and
  // a release in one frame reach no button). The press's trace line, or
  // nothing (with error()) when the window did not take it within kPatience.
  std::optional<std::string> Tap(std::pair<int, int> at);
  std::optional<std::string> Tap(Vec2 world) { return Tap(ScreenPoint(world)); }
  // Taps at `nowhere` (a point where a tap does nothing) until a press shows
  // game time `t` passed; false (with error()) when it did not within kPatience.
  bool AwaitGameTime(double t, Vec2 nowhere);
  // Taps at `nowhere` until a press lands there: the game maps the pointer for
  // the window's size now, which it may not do at once after the window has
  // changed size; false (with error()) when it did not within kPatience.
  bool AwaitAim(Vec2 nowhere);
  void Key(const std::string& name);

  std::vector<std::string> Trace() const;
  // The lines of the trace that hold `text`, and how many they are.
  std::vector<std::string> Holding(const std::string& text) const;
  size_t Count(const std::string& text) const { return Holding(text).size(); }
  // Polls the trace until `done` holds; false when kPatience passed first or the game ended.
  bool WaitFor(const std::function<bool()>& done);
  // Until `count` lines of the trace hold `text`.
  bool WaitFor(const std::string& text, size_t count = 1) {
    return WaitFor([&] { return Count(text) >= count; });
  }
  // A PNG picture of the whole screen, `<folder>/<name>.png`; empty when import failed.
  std::filesystem::path Picture(const std::string& name);
  // What the trace and the game's standard error hold, for a failure's message.
  std::string Report() const;

 private:
  // The game window's id, empty (with error()) when none came within kPatience. The
  // search reads the name of every window and fails with BadWindow when one goes away
  // while it reads (SDL makes and drops windows of its own as it starts): it is run again.
  std::string GameWindow();
  // Taps at `nowhere` until `done` holds for a press's trace line, `never` the error when not within kPatience.
  bool Probe(Vec2 nowhere, const std::function<bool(const std::string& press)>& done, const std::string& never);

  std::filesystem::path folder_;
  std::string error_;
  std::string display_;
  pid_t server_ = 0;
  std::unique_ptr<ChildProcess> game_;
  std::string windowId_;
  std::filesystem::path profile_;
};

}  // namespace hangar::app
