#!/usr/bin/env bash
# Installs what is missing, builds QVR with its tests and runs every test; then builds the core
# tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them again, then all tests,
# the user interface's too, with ThreadSanitizer; last, a short run of every fuzz target.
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

echo "== ThreadSanitizer build and tests, the user interface's included"
# The build runs instrumented tools too (the skins and icons are drawn by Qt programs made in
# it), so the options hold for it as well as for the tests.
export TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 suppressions=$root/scripts/tsan.supp"
"$root/scripts/build.sh" "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DQVR_SANITIZE_THREAD=ON \
  -DQVR_BUILD_UI=ON -DQVR_BUILD_BENCH=OFF
# Debian's Qt is not built with ThreadSanitizer: scripts/tsan.supp drops the reports its hidden
# locking causes. GLib's event loop stays on (no QT_NO_GLIB): its eventfd wake-up on every posted
# event is the hand-over the tool can see, where Qt's own loop skips the write when a wake-up is
# pending and every queued call from our threads would be reported. Once QProcess has started a
# child while Qt's pool threads run, the tool stops the test at its next thread start
# (die_after_fork), although the child only execs.
(cd "$root/build-tsan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
unset TSAN_OPTIONS

echo "== Fuzz targets, a short smoke run each (scripts/fuzz.sh SECONDS runs them longer)"
"$root/scripts/fuzz.sh" "${QVR_FUZZ_SECONDS:-10}"
