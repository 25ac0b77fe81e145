#!/usr/bin/env bash
# Builds Kolvare and starts it in this terminal; the optional argument (a directory ending in "/"
# or a file mask) is passed through.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/need-packages.sh" g++ cmake make libncurses-dev
cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DKOLVARE_TESTS=OFF >/dev/null
cmake --build "$here/build/release" --parallel "$(nproc)" --target kolvare >/dev/null
exec "$here/build/release/app/kolvare" "$@"
