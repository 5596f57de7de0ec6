// The built-in player of `hangar --headless --autoplay`. This file must sort
// before autoplay_default.cpp in the library (see there).
#include "app/autoplay_hook.h"
#include "app/autoplay_player.h"

namespace hangar::app {

std::unique_ptr<AutoPlayer> MakeAutoPlayer() { return std::make_unique<autoplay::Player>(); }

}  // namespace hangar::app
