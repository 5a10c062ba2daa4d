#!/usr/bin/env bash
# Installs what is missing, builds QVR and starts it. QVR keeps qvr.cfg and qvr.dat in its
# working folder: $QVR_HOME, by default run-home/ in the checkout (ignored by git).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DQVR_BUILD_TESTS=OFF -DQVR_BUILD_BENCH=OFF
home="${QVR_HOME:-$root/run-home}"
mkdir -p "$home"
cd "$home"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display found: starting QVR on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a "$root/build/qvr"
fi
exec "$root/build/qvr"
