#!/usr/bin/env bash
# Installs the Debian packages QVR needs to build, run and test, when they are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache clang clang-format
  qt6-base-dev libgl-dev
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev
  googletest libgtest-dev
  xvfb xauth fonts-dejavu-core openbox
  desktop-file-utils appstream man-db file
  gcc-mingw-w64-x86-64 nasm wine wine64 dosbox
  libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
