/*
 * Callers get a reference, so their writes change the shared state.
 */
#include "shell/game_manager.h"

namespace hangar {

GameManager& GameManager::Instance(World& world) { return world.RunState<GameManager>(); }

}  // namespace hangar
