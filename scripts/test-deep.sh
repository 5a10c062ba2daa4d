#!/usr/bin/env bash
# The deep passes, beside the test command (scripts/test.sh); CI runs both. Each configuration is
# built once:
#   - the checks: formatting (clang-format), include floors;
#   - one clang build in build-deep/ with warnings as errors, AddressSanitizer,
#     UndefinedBehaviorSanitizer and the fuzzers' coverage: it builds everything (the user
#     interface, the benchmarks and the fuzz targets too), runs the core tests under the
#     sanitizers and then every fuzz target for a short smoke run (QVR_FUZZ_SECONDS, 10 s);
#   - a ThreadSanitizer build in build-tsan/ that runs every test, the user interface's too;
#   - the Windows cross build in build-windows/, its core tests under Wine and qvrtool.exe
#     compared with the Linux qvrtool (scripts/test-windows.sh).
# Optimised a little (-O1) with line tables only: the passes need line numbers in their reports,
# not a debugger's view, and compile and run much faster so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/test_passes.sh"
"$root/scripts/install-deps.sh"
cd "$root"
summary=()
failed=0

stage "Formatting"
folders=()
for dir in src tests bench tools fuzz; do [[ -d $dir ]] && folders+=("$dir"); done
find "${folders[@]}" \( -name '*.cpp' -o -name '*.c' -o -name '*.h' \) | sort |
  xargs clang-format --dry-run --Werror

stage "Include floors"
scripts/check_layers.sh

deep="$root/build-deep"
stage "clang build: warnings as errors, AddressSanitizer, UndefinedBehaviorSanitizer, fuzz targets (log: $deep/build.log)"
mkdir -p "$deep"
CC=clang CXX=clang++ QVR_BUILD_LOG="$deep/build.log" scripts/build.sh "$deep" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DQVR_WERROR=ON -DQVR_FUZZ=ON -DQVR_BUILD_UI=ON -DQVR_BUILD_BENCH=ON -- all benchmarks

stage "Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# The window's tests run under ThreadSanitizer below; here the core's.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
  run_tests asan "$deep" -LE ui || failed=1

stage "Fuzz targets, a short smoke run each (scripts/fuzz.sh SECONDS runs them longer)"
QVR_FUZZ_BUILD="$deep" scripts/fuzz.sh "${QVR_FUZZ_SECONDS:-10}" || failed=1

tsan="$root/build-tsan"
stage "ThreadSanitizer build (log: $tsan/build.log)"
# The build runs instrumented tools too (the skins and icons are drawn by Qt programs made in
# it), so the options hold for it as well as for the tests.
export TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 suppressions=$root/scripts/tsan.supp"
mkdir -p "$tsan"
QVR_BUILD_LOG="$tsan/build.log" scripts/build.sh "$tsan" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DQVR_SANITIZE_THREAD=ON -DQVR_BUILD_UI=ON -DQVR_BUILD_BENCH=OFF

stage "Every test under ThreadSanitizer, the user interface's included"
# Debian's Qt is not built with ThreadSanitizer: scripts/tsan.supp drops the reports its hidden
# locking causes. GLib's event loop stays on (no QT_NO_GLIB): its eventfd wake-up on every posted
# event is the hand-over the tool can see, where Qt's own loop skips the write when a wake-up is
# pending and every queued call from our threads would be reported. Once QProcess has started a
# child while Qt's pool threads run, the tool stops the test at its next thread start
# (die_after_fork), although the child only execs.
QT_QPA_PLATFORM=offscreen run_tests tsan "$tsan" || failed=1
unset TSAN_OPTIONS

stage "Windows build: core tests and qvrtool under Wine"
scripts/test-windows.sh "$root/build-windows" "$deep" || failed=1

stage "Deep passes done"
exit "$failed"
