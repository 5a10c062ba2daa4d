#!/usr/bin/env bash
# Configures and builds QVR into build/ (or the folder given as $1) with the CMake options that
# follow; after "--", only the targets named.
#
#   scripts/build.sh build-test -DQVR_BUILD_BENCH=ON -- test_app qvrtool
#
# With QVR_BUILD_LOG=FILE the whole output goes to FILE, and only its last lines are shown when
# the build fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
options=()
targets=()
while [[ $# -gt 0 ]]; do
  if [[ "$1" == -- ]]; then
    shift
    targets=("$@")
    break
  fi
  options+=("$1")
  shift
done
launcher=()
# A compiler cache makes the several builds of the test scripts and later runs much faster.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root"
  # What ccache needs to cache the sources that use a precompiled header.
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
build() {
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "${options[@]}" >/dev/null
  if ((${#targets[@]})); then
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
}
if [[ -z "${QVR_BUILD_LOG:-}" ]]; then
  build
elif ! build >"$QVR_BUILD_LOG" 2>&1; then
  tail -n 40 "$QVR_BUILD_LOG" >&2
  echo "The build failed; its whole output: $QVR_BUILD_LOG" >&2
  exit 1
fi
