// The store's text as a file, replaced atomically: a temporary file written,
// flushed and synced, renamed over the old one, the folder synced (the syncs
// left out for a throwaway profile). Writers
// take turns on the lock file beside it, and wait a few seconds at most.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/prefs.h"

namespace hangar {
namespace {

constexpr std::string_view kFileName = "prefs.txt";
constexpr std::string_view kTempName = "prefs.txt.tmp";
constexpr std::string_view kLockName = "prefs.txt.lock";
// How long a writer waits while no other writer finishes a write: far longer than any write
// takes, short enough that a stopped copy of the game does not freeze this one.
constexpr std::chrono::seconds kLockPatience{3};
constexpr std::chrono::milliseconds kLockRetry{5};

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Reads the whole file, when it is a regular file of at most kMaxPrefStoreBytes bytes. Opening does
// not wait (a FIFO), and nothing but a regular file is read (a link to a device).
PrefStorage::Loaded ReadFile(const std::filesystem::path& path) {
  using Status = PrefStorage::Loaded::Status;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return {Status::Failed, ErrorText(errno)};
  }
  PrefStorage::Loaded loaded{Status::Read, {}};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    loaded = {Status::Failed, ErrorText(errno)};
  } else if (!S_ISREG(info.st_mode)) {
    loaded = {Status::Refused, "not a regular file"};
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        loaded.text.append(buffer, static_cast<size_t>(got));
        if (loaded.text.size() > kMaxPrefStoreBytes) {
          loaded = {Status::Refused, "larger than " + std::to_string(kMaxPrefStoreBytes) + " bytes"};
          break;
        }
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        loaded = {Status::Failed, ErrorText(errno)};
        break;
      }
    }
  }
  ::close(fd);
  return loaded;
}

// What changes when a writer replaces the file: a new file, written just now, takes its name.
struct FileStamp {
  ino_t inode = 0;
  int64_t changedSeconds = 0;
  int64_t changedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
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

// Writes `content` to `temp` in the folder `dir`, syncs it when `sync` and renames it over `target`.
// On failure the temporary file is removed.
std::optional<SaveFailure> ReplaceFile(int dir, const std::string& temp, const std::string& target,
                                       std::string_view content, bool sync) {
  const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return SaveFailure{"create temporary file", errno};
  std::optional<SaveFailure> failure;
  if (!WriteAll(fd, content)) {
    failure = SaveFailure{"write", errno};
  } else if (sync && ::fsync(fd) != 0) {
    failure = SaveFailure{"sync", errno};
  }
  if (::close(fd) != 0 && !failure) failure = SaveFailure{"close", errno};
  if (!failure && ::renameat(dir, temp.c_str(), dir, target.c_str()) != 0) {
    failure = SaveFailure{"rename", errno};
  }
  if (failure) ::unlinkat(dir, temp.c_str(), 0);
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

class FilePrefStorage final : public PrefStorage {
 public:
  FilePrefStorage(std::filesystem::path folder, PrefDurability durability)
      : folder_(std::move(folder)),
        file_(folder_ / kFileName),
        lockFile_(folder_ / kLockName),
        sync_(durability == PrefDurability::Durable) {}
  ~FilePrefStorage() override { Unlock(); }

  const std::filesystem::path& place() const override { return file_; }

  Loaded Load() override { return ReadFile(file_); }

  std::string Replace(const std::string& text) override {
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return std::string("open folder: ") + ErrorText(errno);
    std::optional<SaveFailure> failure = ReplaceFile(dir, std::string{kTempName}, std::string{kFileName}, text, sync_);
    if (!failure && sync_ && ::fsync(dir) != 0) failure = SaveFailure{"sync folder", errno};
    ::close(dir);
    if (!failure) return {};
    return std::string{failure->step} + ": " + ErrorText(failure->error);
  }

  KeptAside KeepAside() override {
    for (int n = 1;; ++n) {
      std::filesystem::path kept = file_;
      kept += ".corrupt-" + std::to_string(n);
      const int error = RenameNoReplace(file_, kept);
      if (error == EEXIST) continue;
      if (error == 0) return {kept.string(), {}};
      return {{}, ErrorText(error)};
    }
  }

  // Writers, and a reader setting a damaged text aside, take the lock around the whole read,
  // merge and write, so no writer's change is lost to another's older copy. The lock goes
  // with the descriptor, also when a writer dies. Taking it makes the folder: a write follows.
  std::string Lock() override {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return "cannot create folder " + folder_.string() + ": " + ec.message();
    lockFd_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (lockFd_ < 0) return lockFile_.string() + ": " + ErrorText(errno);
    auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    FileStamp stamp = StampOf(file_);
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EINTR) continue;
      // A file system without locks still gets the atomic rename.
      if (error == ENOLCK || error == EOPNOTSUPP) break;
      const bool held = error == EWOULDBLOCK;
      // Busy writers finish writes and replace the file: the patience counts from the last one.
      if (const FileStamp now = StampOf(file_); now != stamp) {
        stamp = now;
        deadline = std::chrono::steady_clock::now() + kLockPatience;
      }
      if (held && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kLockRetry);
        continue;
      }
      Unlock();
      if (!held) return lockFile_.string() + ": " + ErrorText(error);
      return lockFile_.string() + " is held by another process, waited " + std::to_string(kLockPatience.count()) + " s";
    }
    return {};
  }

  void Unlock() override {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::filesystem::path lockFile_;
  bool sync_;
  int lockFd_ = -1;
};

}  // namespace

PrefStore::PrefStore(std::filesystem::path folder, std::string_view name, LogFn log, PrefDurability durability)
    : PrefStore(std::make_unique<FilePrefStorage>(std::move(folder), durability), name, std::move(log)) {}

std::filesystem::path DefaultProfileFolder(std::string_view name) {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') {
    return std::filesystem::path(data_home) / name;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') return {};
  return std::filesystem::path(home) / ".local" / "share" / name;
}

}  // namespace hangar
