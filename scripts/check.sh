#!/usr/bin/env bash
# The checks beside the tests: the sources are formatted, no include runs upward, and the core,
# the user interface and the tests build with clang without a single warning.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cd "$root"

echo "== Formatting"
folders=()
for dir in src tests bench tools fuzz; do [[ -d $dir ]] && folders+=("$dir"); done
find "${folders[@]}" \( -name '*.cpp' -o -name '*.c' -o -name '*.h' \) | sort | xargs clang-format --dry-run --Werror

echo "== Include floors"
scripts/check_layers.sh

echo "== clang build, warnings as errors"
scripts/build.sh "$root/build-clang" -DCMAKE_CXX_COMPILER=clang++ -DQVR_WERROR=ON -DQVR_BUILD_BENCH=ON
