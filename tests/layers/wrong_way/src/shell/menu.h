/*
 * Menu hands on Tool's result, inline for its several includers.
 */
#pragma once
#include "kit/tool.h"
inline int Menu() { return Tool(); }
