#pragma once
// Switching tap buttons on and off from scripts.
#include <string_view>

namespace hangar {

class World;

// Sets the enabled flag of the tap button on the named object and, with
// `withCollider`, of its box collider too (adding the collider the button would
// add itself at start). A missing object or tap button is a content fault.
void SetButtonEnabled(World& world, std::string_view name, bool enabled, bool withCollider);

}  // namespace hangar
