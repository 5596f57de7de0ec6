/*
 * Play adds Tool and Clock, both 1, and returns 2.
 */
#include "kit/tool.h"
#include "platform/clock.h"
int Play() { return Tool() + Clock(); }
