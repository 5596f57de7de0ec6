#pragma once
// The stations' component classes, by name, for the scene content.
#include "platform/registry.h"

namespace hangar {

void RegisterStationClasses(ComponentRegistry& registry);

}  // namespace hangar
