#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a fifth of the given time (default 60 s in all):
# the trailer fuzzer on the committed corpus in tests/fuzz_corpus, the staged tails' on
# tests/fuzz_corpus_stage, the art interpreter's on tests/fuzz_corpus_art, the ZIP reader's on
# tests/fuzz_corpus_zip, the Deflate64 decoder's on tests/fuzz_corpus_deflate64. Inputs they find
# go to build/fuzz/<name>_corpus (the trailer fuzzer's to build/fuzz/corpus), a failing input to
# build/fuzz/. The exit status is non-zero when any fuzzer found an invariant broken or a
# sanitizer spoke.
# Usage: scripts/fuzz.sh [SECONDS] [more libFuzzer options]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# clang 16: Debian's clang 14 lacks the builtin that std::source_location (the run-time stop's
# call-site location) is made of.
"$here/scripts/need-packages.sh" clang-16 libclang-rt-16-dev cmake make libncurses-dev \
  nlohmann-json3-dev pkg-config libpng-dev zlib1g-dev libsixel-dev libbz2-dev liblzma-dev
seconds=${1:-60}
shift || true
share=$(((seconds + 4) / 5))
tree="$here/build/fuzz"
cmake -S "$here/tests/fuzz" -B "$tree" -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$tree" --parallel "$(nproc)" --target trailer_fuzzer stage_fuzzer \
  art_fuzzer zip_fuzzer deflate64_fuzzer >/dev/null
mkdir -p "$tree/corpus" "$tree/stage_corpus" "$tree/art_corpus" "$tree/zip_corpus" \
  "$tree/deflate64_corpus"
cd "$tree"  # where -jobs=N leaves its logs
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$tree/trailer_fuzzer" -max_total_time="$share" -max_len=17000 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$tree/" "$@" "$tree/corpus" "$here/tests/fuzz_corpus"
"$tree/stage_fuzzer" -max_total_time="$share" -max_len=17000 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$tree/stage-" "$@" "$tree/stage_corpus" "$here/tests/fuzz_corpus_stage"
"$tree/art_fuzzer" -max_total_time="$share" -max_len=17000 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$tree/art-" "$@" "$tree/art_corpus" "$here/tests/fuzz_corpus_art"
"$tree/zip_fuzzer" -max_total_time="$share" -max_len=17000 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$tree/zip-" "$@" "$tree/zip_corpus" "$here/tests/fuzz_corpus_zip"
"$tree/deflate64_fuzzer" -max_total_time="$share" -max_len=17000 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$tree/deflate64-" "$@" "$tree/deflate64_corpus" "$here/tests/fuzz_corpus_deflate64"
