#pragma once
// A mono WAV file of 16-bit samples: the plain RIFF layout every player reads.
#include <filesystem>
#include <string>
#include <vector>

namespace hangar {

// Writes `samples` (-1..1, clamped) at `sampleRate`, whole or not at all (platform/whole_file.h);
// false and the reason in `error` when it cannot.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
              std::string& error);

}  // namespace hangar
