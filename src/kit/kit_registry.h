#pragma once
// The kit's component classes, by name, for the scene content.
#include "platform/registry.h"

namespace hangar {

void RegisterKitClasses(ComponentRegistry& registry);

}  // namespace hangar
