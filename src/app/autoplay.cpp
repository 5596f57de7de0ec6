// The built-in player of `hangar --headless --autoplay`.
#include "app/autoplay_hook.h"
#include "app/autoplay_player.h"

namespace hangar::app {

std::unique_ptr<AutoPlayer> MakeAutoPlayer() { return std::make_unique<autoplay::Player>(); }

}  // namespace hangar::app
