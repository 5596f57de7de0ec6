#pragma once
// The preference store: a small map of 32-bit integers kept as one text (a
// file in the player's data folder on the desktop, an item of the page's local
// storage in the browser). Every write replaces the text whole or not at all,
// and a damaged text is set aside under a new name instead of being overwritten.
//
// Several writers may share the file (the game and `hangar prefs`). Each read,
// and each write with the read and merge before it, holds the storage's lock
// (the file "prefs.txt.lock" beside the store), and a write changes only the
// keys it changes: a key another writer set since this store last read is kept.
// The copy in memory is the text as last read: at the start, at every Reload
// and at every write (which reads the text first).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// Parses a decimal 32-bit signed integer; the whole text must be the number (optional leading '-').
std::optional<int32_t> ParseInt32(std::string_view text);
// A key is 1..64 characters of [A-Za-z0-9_.-].
bool IsValidPrefKey(std::string_view key);

// Where the store's text is kept. The store owns the format and the rules; a
// storage only reads, replaces and sets aside whole texts, and takes the
// writers' lock where several writers can meet.
class PrefStorage {
 public:
  struct Loaded {
    // Missing: no text yet; Read: the text; Failed: it could not be read (text: why);
    // Refused: what is there cannot be a store (text: why, e.g. "not a regular file").
    enum class Status { Missing, Read, Failed, Refused };
    Status status = Status::Missing;
    std::string text;
  };
  struct KeptAside {
    std::string name;    // where the damaged text went
    std::string error;   // empty when it went
  };

  virtual ~PrefStorage() = default;
  // The place as log lines name it.
  virtual const std::filesystem::path& place() const = 0;
  virtual Loaded Load() = 0;
  // Replaces the stored text, whole or not at all: empty on success, else what failed.
  virtual std::string Replace(const std::string& text) = 0;
  // Moves the stored text to a new name not used before, keeping it whole.
  virtual KeptAside KeepAside() = 0;
  // Holds the writers' lock until Unlock: empty when held, else what failed.
  // A storage with a single writer has no lock to take.
  virtual std::string Lock() { return {}; }
  virtual void Unlock() {}
};

class PrefStore {
 public:
  using LogFn = std::function<void(const std::string& line)>;
  using Values = std::map<std::string, int32_t, std::less<>>;

  // `name` is the store's own (the game's): the text starts "<name>-prefs 1".
  // Opens the profile's store: on the desktop (prefs_file.cpp) the file "prefs.txt" in
  // `folder` (created when missing, with parents); in the browser (web/local_storage_prefs.cpp)
  // the local storage item of that name. A missing store reads as empty. An unreadable or
  // corrupt one (on the desktop also one that is not a regular file or is larger than 1 MiB)
  // is renamed aside to "prefs.txt.corrupt-<N>" (N the first free number), reported in one
  // log line and read as empty.
  PrefStore(std::filesystem::path folder, std::string_view name, LogFn log);
  // Opens the store kept in `storage`, with the same rules.
  PrefStore(std::unique_ptr<PrefStorage> storage, std::string_view name, LogFn log);

  // Reads the text again, as at the start: what other writers wrote becomes visible.
  void Reload();

  std::optional<int32_t> Find(std::string_view key) const;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  // Reads the text, sets `key` in it and writes it back whole, under the lock. Returns false
  // (and logs one line) when the write fails; the copy in memory changes only when the text was
  // written, and then holds the text as written.
  bool SetInt(std::string_view key, int32_t value);
  // Empties the store, through the same locked, whole write.
  bool Reset();
  const Values& All() const;
  // Where the store is kept: the file, or the storage's name for it.
  const std::filesystem::path& file() const;
  // Called after every successful SetInt with the key and value.
  void SetWriteObserver(std::function<void(const std::string& key, int32_t value)> observer);

 private:
  struct Unloaded {};
  PrefStore(std::unique_ptr<PrefStorage> storage, std::string_view name, LogFn log, Unloaded);
  // With the lock held: the stored values; a damaged text is set aside and reads as empty.
  Values ReadLocked();
  void SetAside(const std::string& reason);
  // Reads the text, applies `change` and writes the result, all under the lock.
  bool Update(const std::function<void(Values&)>& change);

  std::unique_ptr<PrefStorage> storage_;
  std::string header_;
  LogFn log_;
  Values values_;
  std::function<void(const std::string& key, int32_t value)> observer_;
  // Set when the last read found a damaged text it could not move aside: writing would destroy it.
  bool damaged_file_in_place_ = false;
};

// The desktop's default folder of the game `name`: $XDG_DATA_HOME/<name>, else
// $HOME/.local/share/<name> (the passwd entry's home when HOME is unset); an
// empty path when none of them gives a folder.
std::filesystem::path DefaultProfileFolder(std::string_view name);

}  // namespace hangar
