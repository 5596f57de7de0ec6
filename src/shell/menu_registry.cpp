/*
 * Adds five shell component classes, among them the main menu and the level select, to the
 * registry the caller passes in.
 */
#include "shell/level_select.h"
#include "shell/main_menu.h"
#include "shell/padlock_effect.h"
#include "shell/parental_gate.h"
#include "shell/parents_corner.h"
#include "shell/shell_registry.h"

namespace hangar {

void RegisterMenuClasses(ComponentRegistry& registry) {
  registry.Add<mainmenu>();
  registry.Add<levels>();
  registry.Add<ParentalGate>();
  registry.Add<ParentsCorner>();
  registry.Add<PadlockEffect>();
}

}  // namespace hangar
