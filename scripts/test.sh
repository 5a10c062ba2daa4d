#!/usr/bin/env bash
# Installs what is missing, builds QVR with its tests and runs every test; then builds the core
# tests with AddressSanitizer and UndefinedBehaviorSanitizer, and with ThreadSanitizer, and runs
# them again; last, a short run of every fuzz target.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

echo "== Release build and tests"
"$root/scripts/build.sh" "$root/build-test" -DQVR_BUILD_BENCH=ON
(cd "$root/build-test" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

echo "== Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer) and core tests"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQVR_SANITIZE=ON \
  -DQVR_BUILD_UI=OFF -DQVR_BUILD_BENCH=OFF
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" ctest --output-on-failure -j "$jobs")

echo "== ThreadSanitizer build and core tests"
"$root/scripts/build.sh" "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DQVR_SANITIZE_THREAD=ON \
  -DQVR_BUILD_UI=OFF -DQVR_BUILD_BENCH=OFF
(cd "$root/build-tsan" && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j "$jobs")

echo "== Fuzz targets, a short smoke run each (scripts/fuzz.sh SECONDS runs them longer)"
"$root/scripts/fuzz.sh" "${QVR_FUZZ_SECONDS:-10}"
