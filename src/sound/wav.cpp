/*
 * Builds a complete mono 16-bit WAV image in memory, the header first and the samples after it,
 * and hands it to WriteWholeFile in one piece.
 */
#include "sound/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/whole_file.h"

namespace hangar {

namespace {

// RIFF numbers are little-endian whatever the machine.
void Put(std::string& out, uint32_t value, int bytes) {
  // Least significant byte first: 36 in four bytes becomes 24 00 00 00 in hex.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
              std::string& error) {
  constexpr int kBytesPerSample = 2;
  const auto dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out the tag and the size field itself, so it is the 44 header bytes less
  // 8, plus the data.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);                                              // format chunk size
  Put(out, 1, 2);                                               // PCM
  Put(out, 1, 2);                                               // mono
  Put(out, static_cast<uint32_t>(sampleRate), 4);
  Put(out, static_cast<uint32_t>(sampleRate * kBytesPerSample), 4);
  Put(out, kBytesPerSample, 2);                                 // block align
  Put(out, 16, 2);                                              // bits per sample
  out += "data";
  Put(out, dataBytes, 4);
  for (float s : samples) {
    // Clamping before scaling keeps the result within 16 bits: 1 and 2 both give 32767, and -1
    // gives -32767.
    const auto value = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    Put(out, static_cast<uint16_t>(value), 2);
  }
  return WriteWholeFile(file, out, error);
}

}  // namespace hangar
