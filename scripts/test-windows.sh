#!/usr/bin/env bash
# The Windows build's tests, run here under Wine:
#   scripts/test-windows.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
# builds QVR for Windows (scripts/build-windows.sh), runs every core test program as a Windows
# program in a temporary Wine prefix, headless, with one wineserver kept for the whole run, and
# then has the Linux build's test_tool compare qvrtool.exe under Wine with the Linux qvrtool on
# the same library (it builds test_tool and qvrtool in LINUX_BUILD_DIR, by default build/).
# Ends with one line "wine: N passed, N failed, N skipped".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/test_passes.sh"
windows_build="${1:-$root/build-windows}"
linux_build="${2:-$root/build}"

stage "Windows cross build ($windows_build)"
started=$SECONDS
bash "$root/scripts/build-windows.sh" "$windows_build"
echo "Windows cross build: $((SECONDS - started)) s"

stage "Linux qvrtool and its tests ($linux_build)"
QVR_BUILD_LOG="$linux_build.log" bash "$root/scripts/build.sh" "$linux_build" -- test_tool qvrtool

prefix="$(mktemp -d "${TMPDIR:-/tmp}/qvr-wine.XXXXXX")"
export WINEPREFIX="$prefix/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT

stage "Wine prefix ($WINEPREFIX)"
started=$SECONDS
wineboot -i >/dev/null 2>&1
wineserver -p  # one server for every program of the run, ended by the clean-up
passed=0
failed=0
skipped=0
# Adds a GoogleTest program's closing counts to the run's.
count() {
  local log="$1"
  local ran pass skip
  ran="$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log" | tail -n 1)"
  pass="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -n 1)"
  skip="$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?,.*/\1/p' "$log" | tail -n 1)"
  passed=$((passed + ${pass:-0}))
  skipped=$((skipped + ${skip:-0}))
  failed=$((failed + ${ran:-0} - ${pass:-0} - ${skip:-0}))
  [[ -n "$ran" ]] || failed=$((failed + 1))  # ended before its summary
}

stage "Core tests as Windows programs under Wine"
for program in "$windows_build"/test_*.exe; do
  log="$prefix/$(basename "$program" .exe).log"
  status=0
  wine "$program" >"$log" 2>&1 || status=$?
  count "$log"
  if ((status != 0)); then
    grep -E '^\[  FAILED  \]|Failure' "$log" | head -n 20 || true
    echo "$(basename "$program"): exit code $status (log: $log)"
  else
    echo "$(basename "$program"): $(grep -E '^\[==========\] .* ran' "$log" | tail -n 1)"
  fi
done

stage "qvrtool.exe under Wine against the Linux qvrtool"
log="$prefix/compare.log"
QVR_WINDOWS_QVRTOOL="$windows_build/qvrtool.exe" \
  "$linux_build/test_tool" --gtest_filter='WindowsBuild.*' >"$log" 2>&1 || true
count "$log"
grep -E '^\[ figure \]|Failure|Expected|Which is' "$log" | head -n 40 || true
echo "Wine test run: $((SECONDS - started)) s"
echo "wine: $passed passed, $failed failed, $skipped skipped"
((failed == 0))
