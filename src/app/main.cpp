// hangar: the headless runner, the prefs and lint tools, and the way into the
// game window. The window links SDL and its libraries; this program does not,
// so that the tools start without them: a window or screenshots are handed to
// hangar-window beside this program, which takes the same command line.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/game_files.h"

namespace {

#ifdef HANGAR_WINDOW_PROGRAM
// Replaces this process with the window program, found from this one's own place
// (beside it in the build tree, in the installed program folder; never through
// PATH or the working folder), with the same arguments.
int RunWindowProgram(int argc, char** argv) {
  const std::string window = hangar::app::OwnGameFiles().windowProgram.string();
  if (window.empty()) {
    std::cerr << "hangar: cannot find this program's folder (/proc/self/exe)\n";
    return 2;
  }
  std::vector<char*> arguments{const_cast<char*>(window.c_str())};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  std::cout.flush();
  execv(window.c_str(), arguments.data());
  std::cerr << "hangar: cannot start the window program " << window << ": " << std::strerror(errno) << '\n';
  return 2;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // Past the file size limit a write fails with EFBIG, and the preference store reports it,
  // instead of the signal killing the game with no word.
  std::signal(SIGXFSZ, SIG_IGN);
  const hangar::app::Command command = hangar::app::ParseCommandLine(argc, argv, std::cout, std::cerr);
#ifdef HANGAR_WINDOW_PROGRAM
  if (std::holds_alternative<hangar::app::WindowOptions>(command)) return RunWindowProgram(argc, argv);
#endif
  return hangar::app::RunCommand(command, std::cout, std::cerr);
}
