#!/usr/bin/env bash
# Draws the page's icons (src/web/icons/) from the game's own art: the splash
# (the hangar with the airplane in its door) rendered by the window build's
# screenshots, cut to squares and scaled with netpbm. Run it again after
# changing the splash, and commit the icons.
#
#   scripts/web-icons.sh [BUILD_DIR]     (default build/, which must hold hangar-window)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
icons=src/web/icons
[ -x "$build_dir/hangar-window" ] || { echo "web-icons: no $build_dir/hangar-window; build the window first (scripts/build.sh)" >&2; exit 1; }
if ! command -v pamscale >/dev/null; then
  echo "web-icons: netpbm is needed (apt-get install netpbm)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Before the mask starts to move: the splash as the player first sees it (1280x720).
SDL_AUDIODRIVER=dummy "$build_dir/hangar-window" --screenshot "$work" --scene 0 --at 0.2 >/dev/null
pngtopnm "$work/scene-0.png" >"$work/splash.ppm"

# square X Y SIDE SIZE OUT: the square of SIDE pixels at (X, Y) of the splash, scaled to SIZE,
# in a palette of 256 colours (the art's flat colours and their edges fit in it; the file is a third).
square() {
  pnmcut -left "$1" -top "$2" -width "$3" -height "$3" "$work/splash.ppm" |
    pamscale -width "$4" -height "$4" -filter sinc | pnmquant 256 2>/dev/null | pnmtopng -compression 9 >"$5"
}
mkdir -p "$icons"
# The door with the airplane and the hangar around it.
for size in 180 192 512; do square 380 110 520 "$size" "$icons/icon-$size.png"; done
# A maskable icon keeps what matters inside the middle 80%: a wider cut.
square 330 96 620 512 "$icons/icon-maskable-512.png"
ls -l "$icons"
