#!/usr/bin/env bash
# Sets up, builds and starts the game: the window where there is a display,
# otherwise the self-playing demo in the headless runner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && grep -q '^SDL2_FOUND:INTERNAL=1' build/CMakeCache.txt; then
  exec build/hangar "$@"
fi
exec build/hangar --headless --autoplay --trace "$@"
