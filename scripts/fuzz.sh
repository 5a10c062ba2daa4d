#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*.cpp, libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, clang) in build-fuzz/ and runs each for SECONDS (default 20),
# one after the other; with target names, only those. Corpora grow in build-fuzz/corpus/ and
# start from seeds each target makes itself; findings land in build-fuzz/findings/. Prints
# the executions each target reached and fails when any target found something.
#
#   scripts/fuzz.sh                      # every target, 20 s each
#   scripts/fuzz.sh 3600 game_database_fuzz
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
shift || true
"$root/scripts/install-deps.sh"

# QVR_FUZZ_BUILD names a build folder configured with QVR_FUZZ already (the deep passes' own):
# its targets are used as they are built there.
build="${QVR_FUZZ_BUILD:-$root/build-fuzz}"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$root"/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
if [[ -z "${QVR_FUZZ_BUILD:-}" ]]; then
  CC=clang CXX=clang++ "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQVR_FUZZ=ON -DQVR_BUILD_UI=OFF -DQVR_BUILD_TESTS=OFF -DQVR_BUILD_BENCH=OFF -- "${targets[@]}"
fi

failed=0
summary=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  seeds="$build/seeds/$target"
  # A tmpfs where there is one: the targets that write files flush them, and a disk is slow.
  scratch="$build/tmp/$target"
  [[ -d /dev/shm && -w /dev/shm ]] && scratch="/dev/shm/qvr-fuzz-$target"
  mkdir -p "$corpus" "$build/findings" "$scratch"
  rm -rf "$seeds"
  "$build/$target" -make_seeds="$seeds" >/dev/null
  log="$build/findings/$target.log"
  echo "== $target: $seconds s"
  status=0
  TMPDIR="$scratch" "$build/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -timeout=30 -rss_limit_mb=2048 -artifact_prefix="$build/findings/$target-" \
    "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
  result="no finding"
  if ((status != 0)); then
    result="FINDING (see $log)"
    failed=1
    tail -n 30 "$log"
  fi
  summary+=("$(printf '%-32s %12s executions in %s s: %s' "$target" "$runs" "$seconds" "$result")")
done
printf '%s\n' "${summary[@]}"
exit "$failed"
