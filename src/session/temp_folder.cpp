/*
 * Makes a uniquely named folder and deletes it, contents included, when its owner is destroyed.
 */
#include "session/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "session/game_name.h"

namespace hangar::app {

std::unique_ptr<TemporaryFolder> TemporaryFolder::Create(std::string& error) {
  std::error_code failure;
  std::filesystem::path base = std::filesystem::temp_directory_path(failure);
  if (failure) base = "/tmp";
  const std::string pattern = (base / (std::string(kGameName) + "-XXXXXX")).string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a null;
  // afterwards the buffer holds the real path.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    error = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<TemporaryFolder>(new TemporaryFolder(std::filesystem::path(name.data())));
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace hangar::app
