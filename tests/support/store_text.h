#pragma once
// Preference store texts written by hand, with an independent CRC-32, so a
// test checks the file format instead of echoing the store's own writer.
#include <cstddef>
#include <cstdint>
#include <string>

namespace hangar::test {

uint32_t ReferenceCrc32(const std::string& bytes);
// A store file around `lines` ("<key> <value>\n" each), with the trailer a sound file would have.
std::string Sealed(const std::string& lines, size_t count);

// As many lines of 64-character keys ("100000xx..." on, in order) as a store
// of `limit` bytes holds: a line is 67 bytes, the header and a five-digit trailer 41.
struct StoreLines {
  std::string lines;
  size_t count = 0;
};
StoreLines LinesFillingUpTo(size_t limit);

}  // namespace hangar::test
