#!/usr/bin/env bash
# Installs the Debian packages QVR needs, when they are missing.
#
#   scripts/install-deps.sh          everything: build, run, every test and the deep passes
#   scripts/install-deps.sh window   only what building and starting the window needs
#   scripts/install-deps.sh windows  only what the Windows cross build and its Wine tests need
#
# apt's own output goes to a log; only what is installed, and any failure, is shown.
set -euo pipefail

window=(
  build-essential cmake pkg-config ccache
  qt6-base-dev libgl-dev
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev
  xvfb xauth fonts-dejavu-core
)
tests=(
  clang clang-format libclang-rt-14-dev
  googletest libgtest-dev
  openbox desktop-file-utils appstream man-db file
  gcc-mingw-w64-x86-64 nasm wine wine64 dosbox
)

# The cross build (scripts/build-windows.sh) fetches Debian's source packages with dpkg-dev.
windows=(
  cmake pkg-config ccache dpkg-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine wine64
)

case "${1:-}" in
  window) packages=("${window[@]}") ;;
  windows) packages=("${windows[@]}") ;;
  *) packages=("${window[@]}" "${tests[@]}" "${windows[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

log="${TMPDIR:-/tmp}/qvr-install-deps.log"
echo "Installing ${#missing[@]} Debian packages (apt's log: $log): ${missing[*]}"
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO=sudo
if ! { $SUDO apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
         "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "Installing the packages failed; apt's whole log: $log" >&2
  exit 1
fi
