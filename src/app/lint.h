#pragma once
// `hangar lint`: loads every content file and runs the checks that need a whole
// scene. LintScenes is where the game's per-scene checks go.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/registry.h"

namespace hangar::app {

// One line per fault, in the form of ContentError::ToString. Checks every tap
// button binding: a button with a target and a TouchDown or TouchUp step needs
// a component class on the target that offers the step, with one argument when
// its ObjectNumber is not 0 and none when it is 0; a TouchDown step needs a target.
std::vector<std::string> LintScenes(const ContentLibrary& library, const ComponentRegistry& registry);

// Prints one line per fault and returns 1, or prints "lint: N scenes, no faults" and returns 0.
int RunLint(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace hangar::app
