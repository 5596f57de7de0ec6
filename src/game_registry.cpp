#include "game_registry.h"
