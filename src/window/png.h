#pragma once
// A small PNG writer for opaque pictures: 8-bit RGB, no row filters, the image
// data in stored (uncompressed) deflate blocks. Larger files than a
// compressing encoder makes, but no library is needed and any viewer reads them.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace hangar::app {

// The PNG file's bytes for `rgba`: width * height pixels, 4 bytes each (the
// fourth, alpha, is left out), rows top to bottom.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);

// Writes the file; false (and the reason in `error`) when it cannot.
bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba,
              std::string& error);

uint32_t Crc32(std::span<const uint8_t> bytes);
uint32_t Adler32(std::span<const uint8_t> bytes);

}  // namespace hangar::app
