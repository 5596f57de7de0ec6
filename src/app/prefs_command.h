#pragma once
// `hangar prefs [--profile DIR] list | get KEY | set KEY VALUE | reset`: the
// preference store from the command line, through the same atomic writes as the game.
#include <filesystem>
#include <ostream>
#include <string>

namespace hangar::app {

struct PrefsCommand {
  enum class Action { List, Get, Set, Reset };
  Action action = Action::List;
  std::filesystem::path profile;
  std::string key;
  std::string value;   // as typed; checked to be a 32-bit integer
};

// 0 done; 1 a missing key for get, or a write that failed; 2 a bad key or value.
int RunPrefs(const PrefsCommand& command, std::ostream& out, std::ostream& err);

}  // namespace hangar::app
