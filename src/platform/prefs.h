#pragma once
// The preference store: a small map of 32-bit integers kept in one text file
// in the player's data folder. Every write replaces the file atomically, and a
// damaged file is set aside under a new name instead of being overwritten.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// Parses a decimal 32-bit signed integer; the whole text must be the number (optional leading '-').
std::optional<int32_t> ParseInt32(std::string_view text);
// A key is 1..64 characters of [A-Za-z0-9_.-].
bool IsValidPrefKey(std::string_view key);

class PrefStore {
 public:
  using LogFn = std::function<void(const std::string& line)>;
  using Values = std::map<std::string, int32_t, std::less<>>;

  // Opens the store file "prefs.txt" in `folder` (created when missing, with parents).
  // A missing file reads as empty. An unreadable or corrupt file is renamed aside to
  // "prefs.txt.corrupt-<N>" (N the first free number), reported in one log line and read as empty.
  PrefStore(std::filesystem::path folder, LogFn log);

  std::optional<int32_t> Find(std::string_view key) const;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  // Saves the whole store atomically. Returns false (and logs one line) when the write fails;
  // the value in memory changes only when the file was written.
  bool SetInt(std::string_view key, int32_t value);
  // Empties the store, through the same atomic write.
  bool Reset();
  const Values& All() const;
  const std::filesystem::path& file() const;
  // Called after every successful SetInt with the key and value.
  void SetWriteObserver(std::function<void(const std::string& key, int32_t value)> observer);

 private:
  void Load();
  void SetAside(const std::string& reason);
  bool Save(const Values& values);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  LogFn log_;
  Values values_;
  std::function<void(const std::string& key, int32_t value)> observer_;
  // Set when a damaged file could not be moved aside: writing would destroy it.
  bool damaged_file_in_place_ = false;
};

// The default folder: $XDG_DATA_HOME/little-hangar, else $HOME/.local/share/little-hangar
// (the passwd entry's home when HOME is unset); an empty path when none of them gives a folder.
std::filesystem::path DefaultProfileFolder();

}  // namespace hangar
