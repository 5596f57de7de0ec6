/*
 * Start goes through Menu and Tool to Clock, returning 1.
 */
#include "session/context.h"
#include "shell/menu.h"
int Start() { return Menu(); }
