#pragma once
// The preference store: a small map of 32-bit integers kept as one text (a
// file in the player's data folder on the desktop, an item of the page's local
// storage in the browser). Every write replaces the text whole or not at all,
// and a damaged text is set aside under a new name instead of being overwritten.
//
// Several writers may share the file (the game and `hangar prefs`). Each write,
// with the read and merge before it, holds the storage's lock (the file
// "prefs.txt.lock" beside the store), and a write changes only the keys it
// changes: a key another writer set since this store last read is kept. A read
// needs no lock (every write replaces the text whole); it takes the lock only to
// set a damaged text aside, and it creates nothing.
//
// The copy in memory is the text as last read (at the start, at every Reload and
// at every write, which reads the text first) with the session's unsaved changes
// laid over it: a change the storage did not take (a full disk, a read-only
// folder, a held lock) stays in effect for the session and is written with the
// next write that succeeds.

#include <cstddef>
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
// The largest store text a reader accepts, and so the largest a writer writes.
inline constexpr size_t kMaxPrefStoreBytes = size_t{1} << 20;

// Whether a write of the desktop store counts as done only once the disk holds it (the new
// file and its folder synced). A profile kept after the session needs that (Durable); one the
// program deletes itself when it exits loses nothing to a crash that it would not lose anyway
// (Throwaway). Either way the text is replaced whole, by a rename.
enum class PrefDurability { Durable, Throwaway };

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
  // Holds the writers' lock until Unlock, waiting a few seconds at most for
  // another writer to let go: empty when held, else what failed (naming the lock).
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
  // `folder` (created with its parents at the first write); in the browser (web/local_storage_prefs.cpp)
  // the local storage item of that name. A missing store reads as empty. An unreadable or
  // corrupt one (on the desktop also one that is not a regular file or is larger than 1 MiB)
  // is renamed aside to "prefs.txt.corrupt-<N>" (N the first free number), reported in one
  // log line and read as empty. `durability` says whether a write on the desktop syncs.
  PrefStore(std::filesystem::path folder, std::string_view name, LogFn log,
            PrefDurability durability = PrefDurability::Durable);
  // Opens the store kept in `storage`, with the same rules.
  PrefStore(std::unique_ptr<PrefStorage> storage, std::string_view name, LogFn log);

  // Reads the text again, as at the start: what other writers wrote becomes visible
  // (under the session's unsaved changes).
  void Reload();

  std::optional<int32_t> Find(std::string_view key) const;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  // Sets `key` in the copy in memory, then reads the text, lays the session's unsaved changes
  // over it and writes it back whole, under the lock. Returns false (and logs one line) when the
  // write fails or would make the text larger than kMaxPrefStoreBytes: the change then stays in
  // effect for the session, unsaved, and the text stays as it was. An invalid key changes nothing.
  bool SetInt(std::string_view key, int32_t value);
  // Empties the store, through the same locked, whole write and with the same rule on failure.
  bool Reset();
  // True while the session holds changes that the storage has not taken.
  bool HasUnsavedChanges() const;
  // Writes the unsaved changes, if any (as the next change would): true when none are left.
  bool SaveUnsavedChanges();
  const Values& All() const;
  // Where the store is kept: the file, or the storage's name for it.
  const std::filesystem::path& file() const;
  // Called after every SetInt that took effect (saved or not) with the key and value.
  void SetWriteObserver(std::function<void(const std::string& key, int32_t value)> observer);

 private:
  // The stored values; a damaged text is set aside (under the lock) and reads as empty.
  Values Read();
  // With the lock held: the stored values; a damaged text is set aside and reads as empty.
  Values ReadLocked();
  void SetAside(const std::string& reason);
  // `values` with the session's unsaved changes laid over them.
  Values WithUnsaved(Values values) const;
  // Reads the text, lays the unsaved changes over it and writes the result, all under the lock.
  bool Save();

  std::unique_ptr<PrefStorage> storage_;
  std::string header_;
  LogFn log_;
  Values values_;
  std::function<void(const std::string& key, int32_t value)> observer_;
  // Set when the last read found a damaged text it could not move aside: writing would destroy it.
  bool damaged_file_in_place_ = false;
  // What the session changed that the storage has not taken: a reset of everything before
  // (when `unsaved_reset_`), then these keys.
  bool unsaved_reset_ = false;
  Values unsaved_;
};

// The desktop's default folder of the game `name`: $XDG_DATA_HOME/<name>, else
// $HOME/.local/share/<name> (the passwd entry's home when HOME is unset or empty);
// an empty path when none of them gives a folder.
std::filesystem::path DefaultProfileFolder(std::string_view name);

}  // namespace hangar
