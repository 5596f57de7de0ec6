/*
 * Puts the bytes in a hidden sibling file and renames that over the target; the first error in
 * write, close or rename skips the rest and leads to the cleanup.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace hangar {
namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::filesystem::path temp = file;
  // It stays in the same directory because rename cannot cross file systems; "save.txt" goes
  // through ".save.txt.partial".
  temp.replace_filename("." + file.filename().string() + ".partial");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + file.string() + ": " + ErrorText(errno);
    return false;
  }
  int failure = 0;
  while (!bytes.empty() && failure == 0) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (errno != EINTR) {
      failure = errno;
    }
  }
  // Close can report a late write error, so it must count before the rename.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temp.c_str(), file.c_str()) != 0) failure = errno;
  if (failure == 0) return true;
  ::unlink(temp.c_str());
  error = "cannot write " + file.string() + ": " + ErrorText(failure);
  return false;
}

}  // namespace hangar
