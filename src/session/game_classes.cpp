/*
 * Fills a registry with the game's component classes by calling the kit, shell, menu and station
 * registration functions.
 */
#include "session/game_classes.h"

#include "kit/kit_registry.h"
#include "shell/shell_registry.h"
#include "stations/stations_registry.h"

namespace hangar {

void RegisterGameClasses(ComponentRegistry& registry) {
  RegisterKitClasses(registry);
  RegisterShellClasses(registry);
  RegisterMenuClasses(registry);
  RegisterStationClasses(registry);
}

}  // namespace hangar
