#include "game_registry.h"

namespace hangar {

void RegisterStationClasses(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace hangar
