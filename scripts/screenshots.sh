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

# shoot NAME SCENE SECONDS [--autoplay]: the picture of SCENE after SECONDS, saved as NAME.png
shoot() {
  local name=$1 scene=$2 seconds=$3
  shift 3
  build/hangar --screenshot "$tmp" --scene "$scene" --seconds "$seconds" "$@" >/dev/null
  mv "$tmp/scene-$scene.png" "$out/$name.png"
  echo "$out/$name.png"
}

mkdir -p "$out"
shoot scene-0 0 3
shoot scene-1 1 3
shoot scene-2 2 3
shoot scene-3 3 3
shoot scene-4 4 3
shoot scene-5 5 40 --autoplay
shoot scene-6 6 95 --autoplay
shoot scene-7 7 23 --autoplay
shoot scene-8 8 4.4 --autoplay
shoot scene-9 9 21.9 --autoplay
shoot scene-10 10 29.25 --autoplay
shoot scene-11 11 5.6 --autoplay
shoot scene-12 12 3.15 --autoplay
shoot scene-13 13 1.7 --autoplay
shoot scene-14 14 42 --autoplay
shoot scene-15 14 67 --autoplay   # the finale, reached from paint with the painted airplane
shoot scene-16 16 4.7
