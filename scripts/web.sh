#!/usr/bin/env bash
# The game in a web browser.
#
#   scripts/web.sh            set up, build, and serve build-web/ on http://127.0.0.1:8080/
#   scripts/web.sh setup      install what the browser build needs (Debian packages), only what is missing
#   scripts/web.sh build      set up, and build the page into build-web/ (index.html, sw.js, manifest.webmanifest,
#                             icons/, hangar.js, hangar.wasm, hangar.data)
#   scripts/web.sh serve [P]  serve build-web/ on 127.0.0.1, port P (default 8080)
#   scripts/web.sh test       set up, build, and play the page end to end in headless Chromium
#
# build-web/ is a static folder: any static web server can host it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
page_dir=$root/build-web
cmake_dir=$root/build-wasm

setup() {
  local packages=(emscripten chromium cmake nlohmann-json3-dev python3)
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
  done
  # Node and npm may come from elsewhere than Debian (the test needs them, the build only node).
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  if [ ${#missing[@]} -eq 0 ]; then
    echo "web: all packages present"
    return
  fi
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "web: these packages are missing: ${missing[*]}; install them as root with: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  echo "web: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
}

build() {
  # Debian's emscripten runs its optimiser with the system's node modules.
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  # The closure compiler for the page's script, as src/web/tools/package-lock.json pins it.
  local tools=$cmake_dir/tools
  if [ ! -x "$tools/node_modules/.bin/google-closure-compiler" ] ||
     ! cmp -s "$root/src/web/tools/package-lock.json" "$tools/package-lock.json"; then
    mkdir -p "$tools"
    cp "$root/src/web/tools/package.json" "$root/src/web/tools/package-lock.json" "$tools/"
    (cd "$tools" && npm ci --no-audit --no-fund --silent)
  fi
  emcmake cmake -S "$root" -B "$cmake_dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$cmake_dir" -j "$(nproc)"
  rm -rf "$page_dir"
  mkdir -p "$page_dir"
  cp -r "$cmake_dir"/page/. "$page_dir"/
  echo "web: the page is in $page_dir ($(du -sb "$page_dir" | cut -f1) bytes)"
}

serve() {
  local port=${1:-8080}
  echo "web: serving http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page_dir"
}

run_test() {
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
  node --test "$root/tests/web/pack_content_test.mjs"
  node "$root/tests/web/play_test.mjs" "$page_dir"
}

case "${1:-all}" in
  setup) setup ;;
  build) shift; setup; build "$@" ;;
  serve) shift; serve "$@" ;;
  test) setup; build; run_test ;;
  all) setup; build; serve ;;
  *) echo "usage: scripts/web.sh [setup | build | serve [PORT] | test]" >&2; exit 2 ;;
esac
