#pragma once
// PNG pictures of the screen, written with libpng: 8-bit RGB (the pictures
// are opaque), compressed at libpng's fast setting.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace hangar::app {

// The PNG file's bytes for `rgba`: width * height pixels, 4 bytes each (the
// fourth, alpha, is left out), rows top to bottom. Empty when libpng refuses
// (the reason in `error`).
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba, std::string& error);

// Writes the file whole or not at all (platform/whole_file.h); false (and the reason in `error`)
// when it cannot.
bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba,
              std::string& error);

}  // namespace hangar::app
