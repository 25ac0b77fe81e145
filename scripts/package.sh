#!/usr/bin/env bash
# Builds Kolvare in Release and makes the Debian package build/release/kolvare_1.0_amd64.deb with
# cpack; install it with `sudo apt install ./build/release/kolvare_1.0_amd64.deb`.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/packages.sh"
"$here/scripts/need-packages.sh" "${build_packages[@]}" dpkg-dev
tree="$here/build/release"
cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DKOLVARE_TESTS=OFF >/dev/null
cmake --build "$tree" --parallel "$(nproc)" --target kolvare documents >/dev/null
cpack -G DEB --config "$tree/CPackConfig.cmake" -B "$tree" >/dev/null
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$tree/CPackConfig.cmake")
echo "$tree/kolvare_${version}_amd64.deb"
