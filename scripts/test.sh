#!/usr/bin/env bash
# Builds and runs every test: first the source checks (format, layering), then every test as is
# (warnings are errors), a short fuzzing run, and every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# ansilove, python3-pil, arj, libarchive-tools (bsdtar) and lhasa are oracles and fixture makers
# of the tests, and GNU time measures the peak memory of the programs they run: never
# dependencies.
"$here/scripts/need-packages.sh" g++ cmake make libncurses-dev libgtest-dev libbenchmark-dev \
  tmux locales groff-base man-db clang-format git ansilove python3 python3-pil nlohmann-json3-dev \
  dpkg-dev pkg-config libpng-dev zlib1g-dev libsixel-dev libgif-dev libwebp-dev libsixel-bin \
  console-data console-setup-linux xvfb xterm xfonts-base imagemagick xdotool lintian arj \
  libarchive-dev liblzma-dev libbz2-dev libarchive-tools zip unzip p7zip-full libfreetype-dev \
  fonts-amiga lhasa time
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
