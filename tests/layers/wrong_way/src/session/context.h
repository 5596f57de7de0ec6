/*
 * Declares Start, whose body in context.cpp returns Menu from shell.
 */
#pragma once
#include "platform/clock.h"
int Start();
