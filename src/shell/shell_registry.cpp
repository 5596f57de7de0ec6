#include "game_registry.h"

namespace hangar {

void RegisterShellClasses(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace hangar
