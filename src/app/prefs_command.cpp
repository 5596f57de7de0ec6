/*
 * Checks the key and value of a prefs command before it opens the store, then runs the one action
 * asked for. Results go to `out` and complaints to `err`, so a script can read the output alone.
 */
#include "app/prefs_command.h"

#include "platform/prefs.h"
#include "session/game_name.h"

namespace hangar::app {

int RunPrefs(const PrefsCommand& command, std::ostream& out, std::ostream& err) {
  using Action = PrefsCommand::Action;
  if ((command.action == Action::Get || command.action == Action::Set) && !IsValidPrefKey(command.key)) {
    err << "hangar prefs: bad key \"" << command.key << "\" (1 to 64 of A-Z a-z 0-9 _ . -)\n";
    return 2;
  }
  std::optional<int32_t> value;
  if (command.action == Action::Set) {
    // Parsed ahead of the store, so a value such as 2147483648, one past the largest int32_t, ends
    // with 2 and nothing written.
    value = ParseInt32(command.value);
    if (!value) {
      err << "hangar prefs: \"" << command.value << "\" is not a 32-bit integer\n";
      return 2;
    }
  }

  PrefStore store(command.profile, kGameName, [&err](const std::string& line) { err << line << '\n'; });
  switch (command.action) {
    case Action::List:
      for (const auto& [key, stored] : store.All()) out << key << ' ' << stored << '\n';
      return 0;
    case Action::Get:
      if (const std::optional<int32_t> stored = store.Find(command.key)) {
        out << *stored << '\n';
        return 0;
      }
      err << "hangar prefs: no key \"" << command.key << "\" in " << store.file().string() << '\n';
      return 1;
    case Action::Set:
      return store.SetInt(command.key, *value) ? 0 : 1;
    case Action::Reset:
      return store.Reset() ? 0 : 1;
  }
  // Each action returns inside the switch; this serves only a value outside the enum.
  return 1;
}

}  // namespace hangar::app
