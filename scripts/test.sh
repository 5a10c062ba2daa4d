#!/usr/bin/env bash
# The test command: installs what is missing, builds QVR with its tests (release, GCC) in
# build-test/ and runs every test with CTest, the user interface's headless. It ends with a line
# saying how many tests passed, failed and were skipped, and why they were skipped.
#
# The deep passes (the clang warnings build, AddressSanitizer and UndefinedBehaviorSanitizer,
# ThreadSanitizer, the fuzz smoke run) are scripts/test-deep.sh; CI runs both.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/test_passes.sh"
"$root/scripts/install-deps.sh"

stage "Release build with the tests (log: $root/build-test/build.log)"
mkdir -p "$root/build-test"
QVR_BUILD_LOG="$root/build-test/build.log" "$root/scripts/build.sh" "$root/build-test" \
  -DQVR_BUILD_BENCH=ON
stage "Release tests"
run_tests release "$root/build-test"
