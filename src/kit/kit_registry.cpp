#include "game_registry.h"

namespace hangar {

void RegisterKitClasses(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace hangar
