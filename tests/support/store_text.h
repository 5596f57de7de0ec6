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

}  // namespace hangar::test
