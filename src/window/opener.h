#pragma once
// Opens addresses with the desktop's opener (xdg-open), started with an
// argument vector, never through a shell. Without the opener nothing happens.
#include <sys/types.h>

#include <string>
#include <vector>

namespace hangar::app {

class AddressOpener {
 public:
  void Open(const std::string& address);
  // Collects openers that have finished; call now and then.
  void Reap();

 private:
  std::vector<pid_t> running_;
};

}  // namespace hangar::app
