/*
 * Use forwards to the inline Tool, so it returns 1.
 */
#include "kit/tool.h"
int Use() { return Tool(); }
