// The built-in player of `hangar --headless --autoplay`.
#include "autoplay/autoplay.h"
#include "autoplay/player.h"

namespace hangar::app {

std::unique_ptr<AutoPlayer> MakeAutoPlayer() { return std::make_unique<autoplay::Player>(); }

}  // namespace hangar::app
