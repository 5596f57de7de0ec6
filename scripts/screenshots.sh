#!/usr/bin/env bash
# Renders the pictures of docs/screenshots again, each scene at a moment that
# shows it: menus once settled, stations mid-play by the built-in player.
# Run it after changing a scene (it builds first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
out=docs/screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# shoot NAME SCENE [--at T] [--autoplay]: the picture of SCENE once it has settled (or at T), saved as NAME.png
shoot() {
  local name=$1 scene=$2
  shift 2
  build/hangar --screenshot "$tmp" --scene "$scene" "$@" >/dev/null
  mv "$tmp/scene-$scene.png" "$out/$name.png"
  echo "$out/$name.png"
}

mkdir -p "$out"
shoot scene-0 0
shoot scene-1 1
shoot scene-2 2
shoot scene-3 3
shoot scene-4 4 --at 54.5 --autoplay
shoot scene-5 5 --at 40 --autoplay
shoot scene-6 6 --at 95 --autoplay
shoot scene-7 7 --at 46 --autoplay
shoot scene-8 8 --at 4.4 --autoplay
shoot scene-9 9 --at 21.9 --autoplay
shoot scene-10 10 --at 29.25 --autoplay
shoot scene-11 11 --at 5.6 --autoplay
shoot scene-12 12 --at 3.15 --autoplay
shoot scene-13 13 --at 20 --autoplay
shoot scene-14 14 --at 42 --autoplay
shoot scene-15 14 --at 67 --autoplay   # the finale, reached from paint with the painted airplane
shoot scene-16 16 --at 4.7
