/*
 * Show returns Menu's value, 1 by way of Tool and Clock.
 */
#include "shell/menu.h"
int Show() { return Menu(); }
