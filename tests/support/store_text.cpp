#include "support/store_text.h"

#include <cstdio>

namespace hangar::test {

uint32_t ReferenceCrc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string Sealed(const std::string& lines, size_t count) {
  const std::string body = "little-hangar-prefs 1\n" + lines;
  char checksum[9];
  std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(ReferenceCrc32(body)));
  return body + "end " + std::to_string(count) + " " + checksum + "\n";
}

}  // namespace hangar::test
