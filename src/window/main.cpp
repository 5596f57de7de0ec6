// hangar-window: the `hangar` command line with the game window linked in;
// `hangar` starts it for a window or screenshots.
#include <csignal>
#include <iostream>

#include "app/cli.h"
#include "session/trace.h"
#include "window/window.h"

namespace {

int RunWindowCommand(const hangar::app::WindowOptions& options) {
  using namespace hangar::app;
  TracePrinter printer(std::cout, std::cerr, false);
  auto created = AppContext::Create(
      options.app, {[&printer](double t, hangar::EventKind kind, const std::string& text) { printer.Event(t, kind, text); },
                    [&printer](double t, const std::string& line) { printer.Notice(t, line); }});
  if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
    for (const std::string& line : *errors) std::cerr << line << '\n';
    return 2;
  }
  return RunWindow(options, *std::get<std::unique_ptr<AppContext>>(created));
}

}  // namespace

int main(int argc, char** argv) {
  // Past the file size limit a write fails with EFBIG and the preference store reports it.
  std::signal(SIGXFSZ, SIG_IGN);
  const hangar::app::Command command = hangar::app::ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (const auto* window = std::get_if<hangar::app::WindowOptions>(&command)) return RunWindowCommand(*window);
  return hangar::app::RunCommand(command, std::cout, std::cerr);
}
