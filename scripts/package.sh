#!/usr/bin/env bash
# Sets up, builds (Release, into build-package/ or $BUILD_DIR) and packs the
# game as a Debian package: build-package/little-hangar_<version>_<arch>.deb.
# Install it with: sudo apt install ./build-package/little-hangar_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-package}
scripts/setup.sh
BUILD_DIR=$build_dir BUILD_TYPE=${BUILD_TYPE:-Release} scripts/build.sh "$@"
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir"/little-hangar_*.deb
