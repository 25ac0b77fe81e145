#!/usr/bin/env bash
# Builds and runs every test: first the source checks (format, layering), then every test as is
# (warnings are errors), a short fuzzing run, and every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/packages.sh"
"$here/scripts/need-packages.sh" "${build_packages[@]}" "${font_packages[@]}" "${test_packages[@]}"
jobs=$(nproc)

"$here/scripts/check-format.sh"
"$here/scripts/check-layers.sh"

run_suite() {
  local tree=$1
  shift
  cmake -S "$here" -B "$tree" "$@" >/dev/null
  cmake --build "$tree" --parallel "$jobs"
  ctest --test-dir "$tree" --output-on-failure --parallel "$jobs" --timeout 300
}

run_suite "$here/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVARE_WERROR=ON
# A fixed-time fuzzing run of the trailer store and the panel, the art interpreter and the PKZIP
# 1.x method decoders; fails the test run on any finding.
"$here/scripts/fuzz.sh" 60
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$here/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DKOLVARE_SANITIZE=ON -DKOLVARE_WERROR=ON
