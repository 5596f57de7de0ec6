#pragma once
// The command line of `hangar`: which front end or tool to run, with what.
#include <filesystem>
#include <ostream>
#include <variant>

#include "app/headless.h"
#include "app/prefs_command.h"
#include "app/soak.h"
#include "app/sounds_command.h"
#include "app/window_options.h"

namespace hangar::app {

struct LintCommand {
  std::filesystem::path content;
};

// An int means: nothing to run, exit with this code (after --help: 0; a usage error: 2).
using Command = std::variant<int, HeadlessOptions, WindowOptions, PrefsCommand, LintCommand, SoundsCommand, SoakOptions>;

// Help goes to `out`; usage errors go to `err` as "hangar: <what>", naming the option or value.
Command ParseCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err);

// Runs every command but the window, which only the executable can link.
int RunCommand(const Command& command, std::ostream& out, std::ostream& err);

}  // namespace hangar::app
