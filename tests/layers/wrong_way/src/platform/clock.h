/*
 * Clock's constant 1 ends the chain of calls made here.
 */
#pragma once
inline int Clock() { return 1; }
