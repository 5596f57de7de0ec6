#pragma once
// The preference store: a small map of 32-bit integers kept in one text file
// in the player's data folder. Every write replaces the file atomically, and a
// damaged file is set aside under a new name instead of being overwritten.
//
// Several writers may share the file (the game and `hangar prefs`). Each read,
// and each write with the read and merge before it, holds the lock file
// "prefs.txt.lock" beside the store, and a write changes only the keys it
// changes: a key another writer set since this store last read the file is kept.
// The copy in memory is the file as last read: at the start, at every Reload
// and at every write (which reads the file first).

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
  // A missing file reads as empty. An unreadable or corrupt file, or one that is not a regular
  // file or is larger than 1 MiB, is renamed aside to "prefs.txt.corrupt-<N>" (N the first free
  // number), reported in one log line and read as empty.
  PrefStore(std::filesystem::path folder, LogFn log);

  // Reads the file again, as at the start: what other writers wrote becomes visible.
  void Reload();

  std::optional<int32_t> Find(std::string_view key) const;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  // Reads the file, sets `key` in it and writes it back atomically, under the lock. Returns false
  // (and logs one line) when the write fails; the copy in memory changes only when the file was
  // written, and then holds the file as written.
  bool SetInt(std::string_view key, int32_t value);
  // Empties the store, through the same locked, atomic write.
  bool Reset();
  const Values& All() const;
  const std::filesystem::path& file() const;
  // Called after every successful SetInt with the key and value.
  void SetWriteObserver(std::function<void(const std::string& key, int32_t value)> observer);

 private:
  // With the lock held: the file's values; a damaged file is set aside and reads as empty.
  Values ReadLocked();
  void SetAside(const std::string& reason);
  // Reads the file, applies `change` and writes the result, all under the lock.
  bool Update(const std::function<void(Values&)>& change);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  LogFn log_;
  Values values_;
  std::function<void(const std::string& key, int32_t value)> observer_;
  // Set when the last read found a damaged file it could not move aside: writing would destroy it.
  bool damaged_file_in_place_ = false;
};

// The default folder: $XDG_DATA_HOME/little-hangar, else $HOME/.local/share/little-hangar
// (the passwd entry's home when HOME is unset); an empty path when none of them gives a folder.
std::filesystem::path DefaultProfileFolder();

}  // namespace hangar
