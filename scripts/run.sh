#!/usr/bin/env bash
# Installs what is missing, builds QVR and starts it.
#
#   bash scripts/run.sh                 QVR on the demo home, demo-home/ in the checkout (made
#                                       on the first run: a small library, already scanned,
#                                       and a stand-in emulator with a window of its own)
#   bash scripts/run.sh --reset         the same, the demo home made anew first
#   bash scripts/run.sh --home DIR      QVR on the home folder DIR (created when missing)
#   QVR_HOME=DIR bash scripts/run.sh    the same
#
# The demo writes nothing outside demo-home/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  sed -n '4,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

home="${QVR_HOME:-}"
reset=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --home) [[ $# -ge 2 && -n "$2" ]] || usage; home="$2"; shift 2 ;;
    --reset) reset=(--reset); shift ;;
    -h|--help) usage ;;
    *) echo "run.sh: unknown argument \"$1\"" >&2; usage ;;
  esac
done
if [[ -n "$home" && ${#reset[@]} -gt 0 ]]; then
  echo "run.sh: --reset remakes the demo home; it never touches a home of yours." >&2
  exit 2
fi

# One line per stage; the build's own output goes to a log file.
echo "== Installing what the window needs (when missing)"
"$root/scripts/install-deps.sh" window
mkdir -p "$root/build"
log="$root/build/build.log"
echo "== Building the window, the demo generator and the stand-in emulator (log: $log)"
QVR_BUILD_LOG="$log" "$root/scripts/build.sh" "$root/build" -DQVR_BUILD_TESTS=OFF \
  -DQVR_BUILD_BENCH=OFF -- qvr qvr_demo_home qvr_demo_standin

if [[ -z "$home" ]]; then
  home="$root/demo-home"
  echo "== Making the demo home in $home (kept between runs; --reset makes it anew)"
  "$root/build/qvr_demo_home" "${reset[@]}" --standin "$root/build/qvr_demo_standin" "$home"
else
  mkdir -p "$home"
  home="$(cd "$home" && pwd)"
fi
echo "== Starting QVR on the home folder $home"
export QVR_HOME="$home"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display found: starting QVR on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a "$root/build/qvr"
fi
exec "$root/build/qvr"
