/*
 * Builds the shared state on the first call and returns it thereafter.
 */
#include "shell/game_manager.h"

namespace hangar {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

}  // namespace hangar
