#include "platform/prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace hangar {
namespace {

// File layout:
//   little-hangar-prefs 1
//   <key> <value>              one line per key, sorted by key
//   end <count> <crc32>        CRC-32 of every byte before this line, 8 lowercase hex digits
constexpr std::string_view kFileName = "prefs.txt";
constexpr std::string_view kTempName = "prefs.txt.tmp";
constexpr std::string_view kLockName = "prefs.txt.lock";
// A real store holds a few dozen short lines; anything near this size is not one.
constexpr size_t kMaxFileSize = size_t{1} << 20;
constexpr std::string_view kHeaderLine = "little-hangar-prefs 1";
constexpr std::string_view kTrailerWord = "end";
constexpr size_t kMaxKeyLength = 64;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

std::string Serialize(const PrefStore::Values& values) {
  std::string body{kHeaderLine};
  body += '\n';
  for (const auto& [key, value] : values) body += key + ' ' + std::to_string(value) + '\n';
  return body + std::string{kTrailerWord} + ' ' + std::to_string(values.size()) + ' ' +
         Hex8(Crc32(body)) + '\n';
}

std::optional<uint64_t> ParseCount(std::string_view text) {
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

ParsedStore ParseStore(std::string_view content) {
  if (content.empty()) return Fail("empty file");
  if (content.back() != '\n') return Fail("truncated: no final line break");
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find('\n', start);
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  if (lines.front() != kHeaderLine) return Fail("bad header");
  if (lines.size() < 2) return Fail("missing trailer");

  const std::string_view trailer = lines.back();
  const size_t body_size = content.size() - trailer.size() - 1;
  const size_t first_space = trailer.find(' ');
  const size_t second_space = trailer.find(' ', first_space + 1);
  if (first_space == std::string_view::npos || second_space == std::string_view::npos ||
      trailer.substr(0, first_space) != kTrailerWord) {
    return Fail("missing trailer");
  }
  const auto count = ParseCount(trailer.substr(first_space + 1, second_space - first_space - 1));
  const std::string_view checksum = trailer.substr(second_space + 1);
  if (!count || checksum.size() != 8) return Fail("bad trailer");
  if (checksum != Hex8(Crc32(content.substr(0, body_size)))) return Fail("checksum mismatch");

  ParsedStore parsed;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string line_no = "line " + std::to_string(i + 1);
    const std::string_view line = lines[i];
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return Fail("no value on " + line_no);
    const std::string_view key = line.substr(0, space);
    if (!IsValidPrefKey(key)) return Fail("bad key on " + line_no);
    const auto value = ParseInt32(line.substr(space + 1));
    if (!value) return Fail("bad value on " + line_no);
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

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

struct ReadResult {
  bool missing = false;
  std::string fault;  // why the file cannot be a store; empty when it was read
};

// Reads the whole file, when it is a regular file of at most kMaxFileSize bytes. Opening does
// not wait (a FIFO), and nothing but a regular file is read (a link to a device).
ReadResult ReadFile(const std::filesystem::path& path, std::string& content) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return {true, {}};
    return {false, "unreadable: " + ErrorText(errno)};
  }
  ReadResult result;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.fault = "unreadable: " + ErrorText(errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.fault = "not a regular file";
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        content.append(buffer, static_cast<size_t>(got));
        if (content.size() > kMaxFileSize) {
          result.fault = "larger than " + std::to_string(kMaxFileSize) + " bytes";
          break;
        }
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        result.fault = "unreadable: " + ErrorText(errno);
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

struct SaveFailure {
  const char* step;
  int error;
};

// Writes `content` to `temp` in the folder `dir`, syncs it and renames it over `target`.
// On failure the temporary file is removed.
std::optional<SaveFailure> ReplaceFile(int dir, const std::string& temp, const std::string& target,
                                       std::string_view content) {
  const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return SaveFailure{"create temporary file", errno};
  std::optional<SaveFailure> failure;
  if (!WriteAll(fd, content)) {
    failure = SaveFailure{"write", errno};
  } else if (::fsync(fd) != 0) {
    failure = SaveFailure{"sync", errno};
  }
  if (::close(fd) != 0 && !failure) failure = SaveFailure{"close", errno};
  if (!failure && ::renameat(dir, temp.c_str(), dir, target.c_str()) != 0) {
    failure = SaveFailure{"rename", errno};
  }
  if (failure) ::unlinkat(dir, temp.c_str(), 0);
  return failure;
}

// Replaces the store file in `folder` with `values`: written, synced, renamed, and the folder synced.
std::optional<SaveFailure> SaveValues(const std::filesystem::path& folder, const PrefStore::Values& values) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return SaveFailure{"open folder", errno};
  std::optional<SaveFailure> failure =
      ReplaceFile(dir, std::string{kTempName}, std::string{kFileName}, Serialize(values));
  if (!failure && ::fsync(dir) != 0) failure = SaveFailure{"sync folder", errno};
  ::close(dir);
  return failure;
}

// Renames `from` to `to` only when `to` does not exist yet. Returns the errno, 0 on success.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  // The file system cannot refuse to replace; check first instead.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Holds the store's lock file locked for as long as it lives. Readers and writers take it around
// the whole read, merge and write, so no writer's change is lost to another's older copy. The lock
// goes with the descriptor, also when a writer dies.
class StoreLock {
 public:
  explicit StoreLock(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644)) {
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      // A file system without locks still gets the atomic rename.
      if (errno != ENOLCK && errno != EOPNOTSUPP) error_ = errno;
      break;
    }
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  // 0 when the lock is held, else the errno of the failure.
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

bool IsValidPrefKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (char c : key) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

PrefStore::PrefStore(std::filesystem::path folder, LogFn log)
    : folder_(std::move(folder)), file_(folder_ / kFileName), log_(std::move(log)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    log_("preferences: cannot create folder " + folder_.string() + " (" + ec.message() +
         "), starting empty");
    return;
  }
  Reload();
}

void PrefStore::Reload() {
  // A read-only folder may hold no lock file: the rename keeps a read whole all the same.
  const StoreLock lock(folder_ / kLockName);
  values_ = ReadLocked();
}

PrefStore::Values PrefStore::ReadLocked() {
  damaged_file_in_place_ = false;
  std::string content;
  const ReadResult read = ReadFile(file_, content);
  if (read.missing) return {};
  if (!read.fault.empty()) {
    SetAside(read.fault);
    return {};
  }
  ParsedStore parsed = ParseStore(content);
  if (!parsed.error.empty()) {
    SetAside(parsed.error);
    return {};
  }
  return std::move(parsed.values);
}

void PrefStore::SetAside(const std::string& reason) {
  const std::string what = "preferences: " + file_.string() + " is corrupt (" + reason + "); ";
  for (int n = 1;; ++n) {
    std::filesystem::path kept = file_;
    kept += ".corrupt-" + std::to_string(n);
    const int error = RenameNoReplace(file_, kept);
    if (error == EEXIST) continue;
    if (error == 0) {
      log_(what + "kept aside as " + kept.string() + ", starting empty");
    } else {
      damaged_file_in_place_ = true;
      log_(what + "could not keep it aside (" + ErrorText(error) +
           "), starting empty and not saving");
    }
    return;
  }
}

bool PrefStore::Update(const std::function<void(Values&)>& change) {
  std::optional<SaveFailure> failure;
  const StoreLock lock(folder_ / kLockName);
  if (lock.error() != 0) {
    failure = SaveFailure{"lock", lock.error()};
  } else {
    Values values = ReadLocked();
    if (damaged_file_in_place_) {
      log_("preferences: not saving over the damaged " + file_.string());
      return false;
    }
    change(values);
    failure = SaveValues(folder_, values);
    if (!failure) values_ = std::move(values);
  }
  if (failure) {
    log_("preferences: could not save " + file_.string() + " (" + failure->step + ": " +
         ErrorText(failure->error) + ")");
    return false;
  }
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

bool PrefStore::SetInt(std::string_view key, int32_t value) {
  if (!IsValidPrefKey(key)) {
    log_("preferences: refusing the invalid key \"" + std::string{key} + "\"");
    return false;
  }
  if (!Update([&](Values& values) { values[std::string{key}] = value; })) return false;
  if (observer_) observer_(std::string{key}, value);
  return true;
}

bool PrefStore::Reset() {
  return Update([](Values& values) { values.clear(); });
}

const PrefStore::Values& PrefStore::All() const { return values_; }

const std::filesystem::path& PrefStore::file() const { return file_; }

void PrefStore::SetWriteObserver(
    std::function<void(const std::string& key, int32_t value)> observer) {
  observer_ = std::move(observer);
}

std::filesystem::path DefaultProfileFolder() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') {
    return std::filesystem::path(data_home) / "little-hangar";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') return {};
  return std::filesystem::path(home) / ".local" / "share" / "little-hangar";
}

}  // namespace hangar
