#include "game_registry.h"
#include "shell/level_select.h"
#include "shell/main_menu.h"

namespace hangar {

void RegisterMenuClasses(ComponentRegistry& registry) {
  registry.Add<mainmenu>();
  registry.Add<levels>();
}

}  // namespace hangar
