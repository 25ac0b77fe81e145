#!/usr/bin/env bash
# Builds the trailer fuzzer with clang and runs it for a fixed time (default 60 s) on the committed
# corpus in tests/fuzz_corpus; inputs it finds go to build/fuzz/corpus, a failing input to
# build/fuzz/. The exit status is the fuzzer's: non-zero when an invariant broke or a sanitizer spoke.
# Usage: scripts/fuzz.sh [SECONDS] [more libFuzzer options]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# clang 16: Debian's clang 14 lacks the builtin that std::source_location (the run-time stop's
# call-site location) is made of.
"$here/scripts/need-packages.sh" clang-16 libclang-rt-16-dev cmake make libncurses-dev \
  nlohmann-json3-dev
seconds=${1:-60}
shift || true
tree="$here/build/fuzz"
cmake -S "$here/tests/fuzz" -B "$tree" -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$tree" --parallel "$(nproc)" --target trailer_fuzzer >/dev/null
mkdir -p "$tree/corpus"
cd "$tree"  # where -jobs=N leaves its logs
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$tree/trailer_fuzzer" -max_total_time="$seconds" -max_len=17000 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$tree/" "$@" "$tree/corpus" "$here/tests/fuzz_corpus"
