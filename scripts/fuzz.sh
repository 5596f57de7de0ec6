#!/usr/bin/env bash
# Fuzzes the five readers (scene content, the content's JSON against the JSON
# library, settings, preference store, input script) with libFuzzer: installs clang and its runtime when missing, builds
# the fuzz programs with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/, and runs each for SECONDS (default 10) on its seed corpus.
#
#   scripts/fuzz.sh [SECONDS] [READER ...]     READER: scene_content json_tree settings prefs input_script
#
# New inputs collect in build-fuzz/corpus/<reader>/ and are kept between runs;
# a crash is written to build-fuzz/crashes/<reader>/ and fails the script. Copy
# it into tests/fixtures/fuzz-crashes/<reader>/, where the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
readers=("$@")
[ ${#readers[@]} -gt 0 ] || readers=(scene_content json_tree settings prefs input_script)

scripts/setup.sh
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "fuzz: installing clang and libclang-rt-dev"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang libclang-rt-dev
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHANGAR_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target hangar "${readers[@]/%/_fuzz}"

# Valid store files, written by the store itself, so that the fuzzer starts past the checksum.
prefs_seeds="$build/seeds/prefs"
mkdir -p "$prefs_seeds"
for n in 1 2 3; do
  profile=$(mktemp -d)
  "$build/hangar" prefs --profile "$profile" set Level2Lock 1 >/dev/null
  [ "$n" -lt 2 ] || "$build/hangar" prefs --profile "$profile" set Level8Lock -5 >/dev/null
  [ "$n" -lt 3 ] || "$build/hangar" prefs --profile "$profile" set ConsentSet 2147483647 >/dev/null
  cp "$profile/prefs.txt" "$prefs_seeds/store-$n.txt"
  rm -rf "$profile"
done

seeds_of() {
  case "$1" in
    scene_content) echo content/scenes tests/fixtures/content tests/fixtures/runner ;;
    json_tree) echo content/scenes content/settings.json tests/fixtures/content tests/fixtures/fuzz-seeds/scene ;;
    settings) echo content/settings.json tests/fixtures/runner ;;
    prefs) echo "$prefs_seeds" ;;
    input_script) echo scripts/examples ;;
  esac
  for extra in tests/fixtures/fuzz-seeds/"$1" tests/fixtures/fuzz-crashes/"$1"; do
    [ -d "$extra" ] && echo "$extra"
  done
  return 0
}

failed=0
for reader in "${readers[@]}"; do
  corpus="$build/corpus/$reader"
  crashes="$build/crashes/$reader"
  mkdir -p "$corpus" "$crashes"
  # Single seed files go into a folder of their own: libFuzzer takes folders.
  seeds=()
  for seed in $(seeds_of "$reader"); do
    if [ -f "$seed" ]; then
      mkdir -p "$build/seeds/$reader"
      cp "$seed" "$build/seeds/$reader/"
      seeds+=("$build/seeds/$reader")
    else
      seeds+=("$seed")
    fi
  done
  echo "fuzz: $reader for $seconds s"
  if ! "$build/${reader}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" 2>"$build/$reader.log"; then
    failed=1
    echo "fuzz: $reader found a problem; see $build/$reader.log and $crashes/" >&2
    tail -n 40 "$build/$reader.log" >&2
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$build/$reader.log" | sed "s/^/fuzz: $reader: /" || true
done
exit "$failed"
