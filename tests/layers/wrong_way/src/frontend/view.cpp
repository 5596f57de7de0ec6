/*
 * Draw adds Tool and Start, both ending in Clock, giving 2.
 */
#include "kit/tool.h"
#include "session/context.h"
int Draw() { return Tool() + Start(); }
