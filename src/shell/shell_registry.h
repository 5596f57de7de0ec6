#pragma once
// The shell's component classes, by name, for the scene content: the scene
// flow and advertising (shell_registry.cpp), the menus (menu_registry.cpp).
#include "platform/registry.h"

namespace hangar {

void RegisterShellClasses(ComponentRegistry& registry);
void RegisterMenuClasses(ComponentRegistry& registry);

}  // namespace hangar
