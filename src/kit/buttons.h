#pragma once
// Switching tap buttons on and off from scripts, by the name of their object:
//
//   EnableButton(world(), "gol", {.collider = true});
//   DisableButton(world(), "play");
#include <string_view>

namespace hangar {

class World;

// What a switch reaches besides the tap button's own enabled flag.
struct ButtonParts {
  // The object's box collider too (added as the button would add it at start),
  // so that a disabled button is not even hit by the pointer.
  bool collider = false;
};

// A missing object or tap button is a content fault.
void SetButtonEnabled(World& world, std::string_view name, bool enabled, ButtonParts parts = {});
inline void EnableButton(World& world, std::string_view name, ButtonParts parts = {}) {
  SetButtonEnabled(world, name, true, parts);
}
inline void DisableButton(World& world, std::string_view name, ButtonParts parts = {}) {
  SetButtonEnabled(world, name, false, parts);
}

}  // namespace hangar
