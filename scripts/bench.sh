#!/usr/bin/env bash
# Builds Kolvare and its benchmarks in Release and runs them all; the table at the end gives each
# figure (a ratio to the baseline measured in the same run, or an amount) against its goal.
# Arguments go to the benchmark binary, e.g. --benchmark_filter=Scan.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/packages.sh"
"$here/scripts/need-packages.sh" "${build_packages[@]}" "${font_packages[@]}" libbenchmark-dev \
  ansilove time zip
tree="$here/build/bench"
cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DKOLVARE_BENCH=ON -DKOLVARE_TESTS=OFF \
  >/dev/null
cmake --build "$tree" --parallel "$(nproc)" --target kolvare_bench >/dev/null
exec "$tree/bench/kolvare_bench" "$@"
