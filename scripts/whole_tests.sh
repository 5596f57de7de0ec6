#!/usr/bin/env bash
# Runs every test program of a build whole, each in one process with its tests
# in random order, all programs at once. CTest runs each test alone; this shows
# that no test leans on what an earlier one in the same process left behind.
# The seed of each program's order is printed with its output when it fails.
set -uo pipefail
build="$(cd "${1:-${BUILD_DIR:-build}}" && pwd)" || exit 1
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
mapfile -t programs < <(find "$build" -maxdepth 1 -type f -name '*_test' -perm -u+x | sort)
if [ "${#programs[@]}" -eq 0 ]; then
  echo "whole_tests: no test programs in $build" >&2
  exit 1
fi
# Each program runs in the build folder, as CTest runs it (some leave pictures there).
run() {
  local program="$1" log="$2/$(basename "$1").log"
  if (cd "$(dirname "$program")" && "$program" --gtest_shuffle --gtest_brief=1) >"$log" 2>&1; then
    rm -f "$log"
  else
    echo "FAILED $(basename "$program")" >>"$log"
  fi
}
export -f run
printf '%s\n' "${programs[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run "$1" "$2"' _ {} "$logs"
failed=0
for log in "$logs"/*.log; do
  [ -e "$log" ] || continue
  failed=1
  echo "---- $(basename "$log" .log)"
  cat "$log"
done
if [ "$failed" -ne 0 ]; then
  echo "whole_tests: a test program failed when run whole in random order" >&2
  exit 1
fi
echo "whole_tests: ${#programs[@]} test programs passed whole, in random order"
