#pragma once
// Every component class of the game, by name, for the scene content.
#include "platform/registry.h"

namespace hangar {

void RegisterKitClasses(ComponentRegistry& registry);
void RegisterShellClasses(ComponentRegistry& registry);
void RegisterMenuClasses(ComponentRegistry& registry);
void RegisterStationClasses(ComponentRegistry& registry);

inline void RegisterGameClasses(ComponentRegistry& registry) {
  RegisterKitClasses(registry);
  RegisterShellClasses(registry);
  RegisterMenuClasses(registry);
  RegisterStationClasses(registry);
}

}  // namespace hangar
