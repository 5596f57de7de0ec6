#pragma once
// `hangar sounds DIR`: every sound the content names, synthesised as the game
// plays it and written to DIR/<build index>-<object>.wav, for a parent to hear.
#include <filesystem>
#include <ostream>

namespace hangar::app {

struct SoundsCommand {
  std::filesystem::path content;
  std::filesystem::path folder;
};

// Prints each file written; 0, or 2 on a content fault, 1 when a file cannot be written.
int RunSounds(const SoundsCommand& command, std::ostream& out, std::ostream& err);

}  // namespace hangar::app
