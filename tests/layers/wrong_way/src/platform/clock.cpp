/*
 * Tick is an ordinary function that returns Clock's constant 1.
 */
#include "platform/clock.h"
int Tick() { return Clock(); }
