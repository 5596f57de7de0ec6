#pragma once
// Every component class of the game, by name, for the scene content.
#include "platform/registry.h"

namespace hangar {

void RegisterGameClasses(ComponentRegistry& registry);

}  // namespace hangar
