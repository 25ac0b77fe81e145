#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it with the project's
# .clang-format; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: every source as clang-format writes it"
