#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for an equal share of the given time (default 60 s
# in all), each on its committed corpus: the trailer fuzzer on tests/fuzz_corpus, every other one
# on tests/fuzz_corpus_NAME (the staged tails', the art interpreter's, the PKZIP 1.x method
# decoders', the ARJ, LHA, ZIP, Deflate64 and libarchive readers'). Inputs they find go to
# build/fuzz/NAME_corpus, a failing input to build/fuzz/ under the fuzzer's name. The exit status
# is non-zero when any fuzzer found an invariant broken or a sanitizer spoke.
# Usage: scripts/fuzz.sh [SECONDS] [more libFuzzer options]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# clang 16: Debian's clang 14 lacks the builtin that std::source_location (the run-time stop's
# call-site location) is made of.
source "$here/scripts/packages.sh"
# The build packages but g++, which clang replaces.
"$here/scripts/need-packages.sh" clang-16 libclang-rt-16-dev "${build_packages[@]:1}"
fuzzers=(trailer stage art pkzip1 arj lha zip deflate64 libarchive)
seconds=${1:-60}
shift || true
share=$(((seconds + ${#fuzzers[@]} - 1) / ${#fuzzers[@]}))
tree="$here/build/fuzz"
cmake -S "$here/tests/fuzz" -B "$tree" -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$tree" --parallel "$(nproc)" --target "${fuzzers[@]/%/_fuzzer}" >/dev/null
cd "$tree"  # where -jobs=N leaves its logs
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "${fuzzers[@]}"; do
  committed="$here/tests/fuzz_corpus_$name"
  [ "$name" = trailer ] && committed="$here/tests/fuzz_corpus"
  mkdir -p "$tree/${name}_corpus"
  "$tree/${name}_fuzzer" -max_total_time="$share" -max_len=17000 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$tree/$name-" "$@" "$tree/${name}_corpus" "$committed"
done
