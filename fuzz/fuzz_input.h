#pragma once
// What the fuzz targets share: the readers under test take files, so each
// input is written to a file in a folder of this process's own, removed when
// the process ends.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace hangar::fuzz {

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("hangar-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  // Registered once the path is whole, so that it runs before the path is destroyed.
  static const bool removed_at_exit = std::atexit([] { std::filesystem::remove_all(folder); }) == 0;
  (void)removed_at_exit;
  return folder;
}

// Writes the input to `name` in the folder and returns the file's path.
inline std::filesystem::path WriteInput(const uint8_t* data, size_t size, std::string_view name) {
  std::filesystem::path file = Folder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

}  // namespace hangar::fuzz
