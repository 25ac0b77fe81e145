# The Debian packages the scripts install, in one place; sourced, never run. Each script asks
# need-packages.sh for the groups it uses.
# shellcheck disable=SC2034
# What builds the program: the compiler and the libraries it links.
build_packages=(g++ cmake make libncurses-dev nlohmann-json3-dev pkg-config libpng-dev zlib1g-dev
  libsixel-dev libgif-dev libwebp-dev libarchive-dev liblzma-dev libbz2-dev libfreetype-dev)
# The fonts it draws with at run time, which its Debian package recommends.
font_packages=(console-data console-setup-linux fonts-amiga)
# ansilove, python3-pil, arj, libarchive-tools (bsdtar), lhasa, zip, unzip and p7zip-full are
# oracles and fixture makers of the tests, and GNU time measures the peak memory of the programs
# they run: never dependencies.
test_packages=(libgtest-dev libbenchmark-dev tmux locales groff-base man-db clang-format git
  ansilove python3 python3-pil dpkg-dev libsixel-bin xvfb xterm xfonts-base imagemagick xdotool
  lintian arj libarchive-tools zip unzip p7zip-full lhasa time)
