#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made: its desktop entry and
# metainfo validate, it depends on no development package, and the game
# unpacked from it into a scratch folder (not installed, nothing of the build
# tree or the sources at hand) plays the whole game headless with its own content.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-package}
deb=$(ls "$build_dir"/little-hangar_*.deb | head -n 1)

depends=$(dpkg-deb -f "$deb" Depends)
echo "check-package: $deb depends on: $depends"
if grep -q -- '-dev\b' <<<"$depends"; then
  echo "check-package: the package depends on a development package" >&2
  exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/little-hangar.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
for size in 16 32 48 64 128 256; do
  test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/little-hangar.png"
done
test -x "$root/usr/libexec/little-hangar/hangar-window"

# Run from the scratch folder: the programs find their content from their own place.
(cd "$root" && ./usr/bin/hangar lint)
played=$(cd "$root" && ./usr/bin/hangar --headless --autoplay 2>&1 >/dev/null)
echo "$played"
# A run that ran out of content ends early with exit 0 too: the whole game must be played.
grep -q "finished levels 1, 2, 3, 4, 5, 6, 7, 8; reached the finale" <<<"$played"
echo "check-package: the unpacked game played to the end"
