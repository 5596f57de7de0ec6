/*
 * Finds an object by name and sets its TapButton's enabled flag and, if asked, its collider's;
 * when the object or button is missing it reports a content fault and changes nothing.
 */
#include "kit/buttons.h"

#include <string>

#include "kit/tap_button.h"
#include "platform/world.h"

namespace hangar {

void SetButtonEnabled(World& world, std::string_view name, bool enabled, ButtonParts parts) {
  Object* object = world.Find(name);
  if (!object) {
    world.ContentFault("SetButtonEnabled: no object \"" + std::string(name) + "\" in the scene");
    return;
  }
  TapButton* button = object->Get<TapButton>();
  if (!button) {
    world.ContentFault("SetButtonEnabled: object \"" + object->name() + "\" has no TapButton");
    return;
  }
  button->SetEnabled(enabled);
  if (parts.collider) object->AddCollider().enabled = enabled;
}

}  // namespace hangar
