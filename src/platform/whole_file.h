#pragma once
// Files written whole or not at all: the bytes go to a temporary name beside the
// file, which is renamed over it once every byte is written. A write that fails
// (a full disk, a file size limit) removes what it wrote and leaves any earlier
// file of that name as it was.
#include <filesystem>
#include <string>
#include <string_view>

namespace hangar {

// Writes `bytes` to `file`; false (and why, naming the file, in `error`) when it cannot.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace hangar
