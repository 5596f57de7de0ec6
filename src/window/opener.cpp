/*
 * Starts xdg-open for an address without waiting for it, and keeps the process id so that Reap can
 * collect the child later.
 */
#include "window/opener.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace hangar::app {

void AddressOpener::Open(const std::string& address) {
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) running_.push_back(pid);
}

void AddressOpener::Reap() {
  // With WNOHANG, waitpid gives 0 while the child still runs; its id or an error removes the
  // entry.
  std::erase_if(running_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace hangar::app
