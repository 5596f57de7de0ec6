/*
 * Tool passes Clock's value up; inline allows several including sources.
 */
#pragma once
#include "platform/clock.h"
inline int Tool() { return Clock(); }
