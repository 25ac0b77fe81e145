#!/usr/bin/env bash
# Builds Kolvare and starts it in this terminal. An argument (a directory ending in "/" or a file
# mask) is passed through; with none, Kolvare starts in a fresh copy of the demo pack, made anew on
# every run, so editing and erasing there never changes the repository.
# KOLVARE_BINARY names an already built kolvare to start instead of building one; KOLVARE_DEMO_DIR
# moves the copy from build/demo (the copy's directory is removed and made again).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${KOLVARE_BINARY:-}
if [ -z "$binary" ]; then
  source "$here/scripts/packages.sh"
  "$here/scripts/need-packages.sh" "${build_packages[@]}" "${font_packages[@]}"
  cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DKOLVARE_TESTS=OFF >/dev/null
  cmake --build "$here/build/release" --parallel "$(nproc)" --target kolvare documents >/dev/null
  binary=$here/build/release/app/kolvare
fi
if [ $# -gt 0 ]; then
  exec "$binary" "$@"
fi

binary=$(realpath "$binary")  # it is started from the copy's directory
demo=${KOLVARE_DEMO_DIR:-$here/build/demo}
rm -rf -- "${demo:?}"
mkdir -p -- "$demo"
cp -- "$here"/examples/pack/* "$demo/"
cd -- "$demo"
exec "$binary"
