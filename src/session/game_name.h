#pragma once
// The game's name as its files know it: the player's data folder and the
// preference store's text are named after it, and so are temporary profiles.
#include <string_view>

namespace hangar::app {

inline constexpr std::string_view kGameName = "little-hangar";

}  // namespace hangar::app
