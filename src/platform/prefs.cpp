/*
 * Turns the preference map into a checksummed text and back, and runs the store's reads and merged
 * writes on top of a PrefStorage. Serialize and ParseStore are two halves of one format, so a
 * change to either must be matched in the other. Changes go first into unsaved_ and values_, then
 * through Save, which takes the lock, reads the text again, lays unsaved_ over it and replaces the
 * text. unsaved_ is emptied only after the storage reports success, so a failed write leaves the
 * change pending for the next one.
 */
#include "platform/prefs.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

namespace hangar {
namespace {

// Text layout:
//   <name>-prefs 1             the header: the store's name (the game's), the format's version
//   <key> <value>              one line per key, sorted by key
//   end <count> <crc32>        CRC-32 of every byte before this line, 8 lowercase hex digits
constexpr std::string_view kHeaderSuffix = "-prefs 1";
constexpr std::string_view kTrailerWord = "end";
constexpr size_t kMaxKeyLength = 64;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Works on the reflected polynomial, low bit first. For n = 128 the set bit reaches the bottom
    // after seven shifts and the eighth step gives 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The preset of all ones makes leading zero bytes count; with the final inversion, an empty input
// gives 0.
uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Hex8(uint32_t value) {
  // Eight digits and the terminating null. Small values are padded, so 0x1a2b becomes "00001a2b"
  // and the checksum field keeps the fixed width ParseStore checks.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

std::string Serialize(std::string_view header, const PrefStore::Values& values) {
  std::string body{header};
  body += '\n';
  // The map iterates in ascending key order, which ParseStore insists on.
  for (const auto& [key, value] : values) body += key + ' ' + std::to_string(value) + '\n';
  return body + std::string{kTrailerWord} + ' ' + std::to_string(values.size()) + ' ' +
         Hex8(Crc32(body)) + '\n';
}

std::optional<uint64_t> ParseCount(std::string_view text) {
  // At most 18 digits keeps the count below 10^18, so the sum below cannot overflow 64 bits.
  if (text.empty() || text.size() > 18) return std::nullopt;
  uint64_t count = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + static_cast<uint64_t>(c - '0');
  }
  return count;
}

struct ParsedStore {
  PrefStore::Values values;
  std::string error;  // empty when the file is sound
};

ParsedStore Fail(std::string reason) { return {{}, std::move(reason)}; }

ParsedStore ParseStore(std::string_view header, std::string_view content) {
  if (content.empty()) return Fail("empty file");
  if (content.back() != '\n') return Fail("truncated: no final line break");
  std::vector<std::string_view> lines;
  // The final line break checked above guarantees that find succeeds for every line, so `end` is
  // never npos here.
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find('\n', start);
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  if (lines.front() != header) return Fail("bad header");
  if (lines.size() < 2) return Fail("missing trailer");

  const std::string_view trailer = lines.back();
  // The 1 is the trailer's own line break. With 40 bytes of content and a 14-character trailer the
  // body is the first 25 bytes, including the break before the trailer, just what Serialize
  // hashed.
  const size_t body_size = content.size() - trailer.size() - 1;
  const size_t first_space = trailer.find(' ');
  // When there is no first space, npos + 1 wraps to 0 and this search finds nothing either; the
  // test below then rejects the line.
  const size_t second_space = trailer.find(' ', first_space + 1);
  if (first_space == std::string_view::npos || second_space == std::string_view::npos ||
      trailer.substr(0, first_space) != kTrailerWord) {
    return Fail("missing trailer");
  }
  const auto count = ParseCount(trailer.substr(first_space + 1, second_space - first_space - 1));
  const std::string_view checksum = trailer.substr(second_space + 1);
  if (!count || checksum.size() != 8) return Fail("bad trailer");
  // Compared as text, so uppercase hex digits fail. This comes before the key lines are parsed, so
  // damage there is normally reported as a checksum mismatch.
  if (checksum != Hex8(Crc32(content.substr(0, body_size)))) return Fail("checksum mismatch");

  ParsedStore parsed;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string line_no = "line " + std::to_string(i + 1);
    const std::string_view line = lines[i];
    // Splits at the first space; a second one ends up in the value, where ParseInt32 refuses it.
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return Fail("no value on " + line_no);
    const std::string_view key = line.substr(0, space);
    if (!IsValidPrefKey(key)) return Fail("bad key on " + line_no);
    const auto value = ParseInt32(line.substr(space + 1));
    if (!value) return Fail("bad value on " + line_no);
    // Keys must rise strictly, so comparing with the largest key so far is enough: a repeat
    // further down shows up as out of order. It also makes end() the right insertion hint.
    if (!parsed.values.empty()) {
      const std::string& previous = parsed.values.rbegin()->first;
      if (key == previous) return Fail("duplicate key " + std::string{key} + " on " + line_no);
      if (key < previous) return Fail("keys out of order on " + line_no);
    }
    parsed.values.emplace_hint(parsed.values.end(), key, *value);
  }
  if (*count != parsed.values.size()) {
    return Fail("trailer counts " + std::to_string(*count) + " keys, file has " +
                std::to_string(parsed.values.size()));
  }
  return parsed;
}

}  // namespace

// Gathers the digits as a 64-bit magnitude with a limit that depends on the sign: "-2147483648"
// passes, "2147483648" does not. A leading '+' or any space is refused, while "-0" gives 0.
std::optional<int32_t> ParseInt32(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so the magnitude never grows far enough to overflow 64 bits.
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// Spaces and line breaks must stay out, since they separate the fields and lines of the text. A
// key named "end" is fine, because only the last line is read as the trailer.
bool IsValidPrefKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (char c : key) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

namespace {

// Holds the storage's lock for as long as it lives.
class HeldLock {
 public:
  explicit HeldLock(PrefStorage& storage) : storage_(storage), error_(storage.Lock()) {}
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock() {
    // A failed Lock left nothing to release.
    if (error_.empty()) storage_.Unlock();
  }
  // Empty when the lock is held, else what failed.
  const std::string& error() const { return error_; }

 private:
  PrefStorage& storage_;
  std::string error_;
};

}  // namespace

// `log` must be callable already here: the first read may report damage, and calling an empty
// std::function throws.
PrefStore::PrefStore(std::unique_ptr<PrefStorage> storage, std::string_view name, LogFn log)
    : storage_(std::move(storage)), header_(std::string(name) + std::string(kHeaderSuffix)), log_(std::move(log)) {
  Reload();
}

void PrefStore::Reload() { values_ = WithUnsaved(Read()); }

PrefStore::Values PrefStore::Read() {
  damaged_file_in_place_ = false;
  PrefStorage::Loaded loaded = storage_->Load();
  if (loaded.status == PrefStorage::Loaded::Status::Missing) return {};
  // Stands as it is for Refused, whose text is the reason; the other two cases overwrite it.
  std::string damage = loaded.text;
  if (loaded.status == PrefStorage::Loaded::Status::Failed) damage = "unreadable: " + loaded.text;
  if (loaded.status == PrefStorage::Loaded::Status::Read) {
    ParsedStore parsed = ParseStore(header_, loaded.text);
    if (parsed.error.empty()) return std::move(parsed.values);
    damage = parsed.error;
  }
  // Set aside only under the lock, and only what is still damaged then: a writer may have
  // replaced the text in between, and a sound text is never moved.
  const HeldLock lock(*storage_);
  if (!lock.error().empty()) {
    damaged_file_in_place_ = true;
    log_("preferences: " + file().string() + " is corrupt (" + damage + "); could not keep it aside (" +
         lock.error() + "), starting empty and not saving");
    return {};
  }
  return ReadLocked();
}

PrefStore::Values PrefStore::ReadLocked() {
  // Decided anew by each read, so a damaged text that could not be moved earlier stops blocking
  // saves once it is gone, replaced or moved.
  damaged_file_in_place_ = false;
  PrefStorage::Loaded loaded = storage_->Load();
  switch (loaded.status) {
    case PrefStorage::Loaded::Status::Missing:
      return {};
    case PrefStorage::Loaded::Status::Failed:
      SetAside("unreadable: " + loaded.text);
      return {};
    case PrefStorage::Loaded::Status::Refused:
      SetAside(loaded.text);
      return {};
    case PrefStorage::Loaded::Status::Read:
      break;
  }
  ParsedStore parsed = ParseStore(header_, loaded.text);
  if (!parsed.error.empty()) {
    SetAside(parsed.error);
    return {};
  }
  return std::move(parsed.values);
}

// Called with the lock held. Once the text has moved, its name is free and a Save in progress may
// go on to write a new one.
void PrefStore::SetAside(const std::string& reason) {
  const std::string what = "preferences: " + file().string() + " is corrupt (" + reason + "); ";
  const PrefStorage::KeptAside kept = storage_->KeepAside();
  if (kept.error.empty()) {
    log_(what + "kept aside as " + kept.name + ", starting empty");
  } else {
    damaged_file_in_place_ = true;
    log_(what + "could not keep it aside (" + kept.error + "), starting empty and not saving");
  }
}

PrefStore::Values PrefStore::WithUnsaved(Values values) const {
  // The reset comes first, so keys set after it survive: stored a=1, b=2, then Reset and b=5,
  // gives only b=5.
  if (unsaved_reset_) values.clear();
  for (const auto& [key, value] : unsaved_) values[key] = value;
  return values;
}

bool PrefStore::Save() {
  std::string failure;
  const HeldLock lock(*storage_);
  if (!lock.error().empty()) {
    failure = lock.error();
  } else {
    Values values = WithUnsaved(ReadLocked());
    // Taken over before the write, so even if that fails, memory shows the other writers' keys
    // together with the pending changes.
    values_ = values;
    // Meaningful only after ReadLocked, which sets it. The pending changes stay in unsaved_.
    if (damaged_file_in_place_) {
      log_("preferences: not saving over the damaged " + file().string());
      return false;
    }
    const std::string text = Serialize(header_, values);
    if (text.size() > kMaxPrefStoreBytes) {
      failure = "the store would be " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxPrefStoreBytes) + " it may hold";
    } else {
      failure = storage_->Replace(text);
    }
  }
  if (!failure.empty()) {
    log_("preferences: could not save " + file().string() + " (" + failure + "); keeping the change for this session");
    return false;
  }
  unsaved_reset_ = false;
  unsaved_.clear();
  return true;
}

std::optional<int32_t> PrefStore::Find(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
  return Find(key).value_or(fallback);
}

// The value goes into unsaved_ to outlive the re-read in Save, and into values_ so that it is
// visible even when the lock cannot be had.
bool PrefStore::SetInt(std::string_view key, int32_t value) {
  if (!IsValidPrefKey(key)) {
    log_("preferences: refusing the invalid key \"" + std::string{key} + "\"");
    return false;
  }
  unsaved_[std::string{key}] = value;
  values_[std::string{key}] = value;
  const bool saved = Save();
  // Save has released the lock by now, so an observer may write to this store; a SetInt from
  // inside it calls the observer again.
  if (observer_) observer_(std::string{key}, value);
  return saved;
}

// Earlier pending keys are dropped because the reset covers them. values_ is cleared here as well,
// since Save leaves it alone when the lock fails. The observer is not told.
bool PrefStore::Reset() {
  unsaved_reset_ = true;
  unsaved_.clear();
  values_.clear();
  return Save();
}

bool PrefStore::HasUnsavedChanges() const { return unsaved_reset_ || !unsaved_.empty(); }

// With nothing pending this returns true without touching the storage.
bool PrefStore::SaveUnsavedChanges() { return !HasUnsavedChanges() || Save(); }

// Refers to the live map, which Reload and writes replace or alter; copy it before looping over it
// while setting keys.
const PrefStore::Values& PrefStore::All() const { return values_; }

const std::filesystem::path& PrefStore::file() const { return storage_->place(); }

// Replaces the previous observer; an empty function turns the calls off.
void PrefStore::SetWriteObserver(
    std::function<void(const std::string& key, int32_t value)> observer) {
  observer_ = std::move(observer);
}

}  // namespace hangar
