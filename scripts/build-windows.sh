#!/usr/bin/env bash
# Cross-builds QVR's Qt-free core, qvrtool and the core tests for 64-bit Windows with Debian's
# MinGW-w64 compiler, into build-windows/ (or the folder given as $1).
#
#   scripts/build-windows.sh [BUILD_DIR]
#
# zlib comes from Debian's MinGW package. libpng, libjpeg-turbo, minizip (zlib's contrib) and
# GoogleTest are built for Windows from Debian's own source packages, once per package version,
# into a cache outside the checkout ($QVR_MINGW_CACHE, by default ~/.cache/qvr-mingw); Debian's
# source index is enabled for the suites apt already uses when it is not yet. Nothing is copied
# into the repository.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-windows}"
cache="${QVR_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qvr-mingw}"
host=x86_64-w64-mingw32
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs="${QVR_JOBS:-2}"
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO=sudo

bash "$root/scripts/install-deps.sh" windows

# Debian's source index, for the same suites and components as the binary one.
enable_sources() {
  [[ -n "$(apt-cache showsrc zlib 2>/dev/null | sed -n '/^Package:/p')" ]] && return 0
  local list=/etc/apt/sources.list.d/qvr-deb-src.sources
  echo "Enabling Debian's source index ($list)"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ "$f" == "$list" ]] && continue
    # Only Debian's own archives: their paragraphs, with deb turned into deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done | $SUDO tee "$list" >/dev/null
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list |
      $SUDO tee /etc/apt/sources.list.d/qvr-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
}

# The versions of a source package the index knows, newest first: the newest may not be
# served (a security update's sources), so each is tried in turn.
source_versions() {
  apt-cache showsrc "$1" | awk -v p="$1" '/^Package:/ { take = ($2 == p) } take && /^Version:/ { print $2 }' |
    sort -u | sort_versions
}

sort_versions() {
  local versions=()
  mapfile -t versions
  local i j
  for ((i = 0; i < ${#versions[@]}; i++)); do
    for ((j = i + 1; j < ${#versions[@]}; j++)); do
      if dpkg --compare-versions "${versions[j]}" gt "${versions[i]}"; then
        local t="${versions[i]}"
        versions[i]="${versions[j]}"
        versions[j]="$t"
      fi
    done
  done
  ((${#versions[@]})) && printf '%s\n' "${versions[@]}"
}

# Unpacks one version of a source package into a fresh folder and prints the folder of its
# sources; fails when that version cannot be fetched.
fetch_source() {
  local package="$1" version="$2" into="$3"
  rm -rf "$into"
  mkdir -p "$into"
  (cd "$into" && apt-get source -qq --only-source "$package=$version" >/dev/null 2>&1) || return 1
  find "$into" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

cmake_for_windows() {
  local source="$1" work="$2"
  shift 2
  cmake -S "$source" -B "$work" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$work.log" 2>&1 &&
    cmake --build "$work" -j"$jobs" >>"$work.log" 2>&1 &&
    cmake --install "$work" >>"$work.log" 2>&1 || {
    tail -n 30 "$work.log" >&2
    echo "Building $(basename "$work") for Windows failed; its log: $work.log" >&2
    return 1
  }
}

build_minizip() {
  local source="$1" work="$2" version="$3"
  local dir="$source/contrib/minizip"
  mkdir -p "$work" "$prefix/include/minizip" "$prefix/lib/pkgconfig"
  local objects=()
  local f
  for f in ioapi zip unzip iowin32; do
    "$host-gcc-posix" -O2 -c "$dir/$f.c" -o "$work/$f.o" -I"$dir"
    objects+=("$work/$f.o")
  done
  "$host-ar" rcs "$prefix/lib/libminizip.a" "${objects[@]}"
  cp "$dir"/{ioapi,zip,unzip,iowin32,crypt}.h "$prefix/include/minizip/"
  cat >"$prefix/lib/pkgconfig/minizip.pc" <<PC
prefix=$prefix
Name: minizip
Description: zip and unzip over zlib
Version: $version
Libs: -L\${prefix}/lib -lminizip -lz
Cflags: -I\${prefix}/include/minizip
PC
}

# Builds one library unless this version of it is already in the cache.
library() {
  local package="$1" name="$2"
  local work="$cache/work/$name"
  local version source=""
  while read -r version; do
    if grep -qxF "$name $version" "$prefix/.built" 2>/dev/null; then
      return 0
    fi
    if source="$(fetch_source "$package" "$version" "$work/src")"; then
      break
    fi
    source=""
  done < <(source_versions "$package")
  if [[ -z "$source" ]]; then
    echo "No version of the source package $package could be fetched" >&2
    return 1
  fi
  echo "Building $name $version for Windows"
  case "$name" in
    minizip) build_minizip "$source" "$work/build" "$version" ;;
    libpng)
      cmake_for_windows "$source" "$work/build" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF
      ;;
    libjpeg)
      cmake_for_windows "$source" "$work/build" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
      ;;
    googletest)
      cmake_for_windows "$source" "$work/build" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
      ;;
  esac
  rm -rf "$work"
  echo "$name $version" >>"$prefix/.built"
}

started=$SECONDS
enable_sources
prefix="$cache/prefix"
mkdir -p "$prefix"
library zlib minizip
library libpng1.6 libpng
library libjpeg-turbo libjpeg
library googletest googletest
echo "Libraries for Windows ready in $((SECONDS - started)) s ($prefix)"

export QVR_MINGW_PREFIX="$prefix"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_SYSROOT_DIR=/
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DQVR_BUILD_UI=OFF -DQVR_BUILD_BENCH=OFF -DQVR_PCH=OFF \
  "${launcher[@]}" >"$build.configure.log" 2>&1 || {
  tail -n 40 "$build.configure.log" >&2
  exit 1
}
cmake --build "$build" -j"$jobs"
echo "Windows build done in $((SECONDS - started)) s: $build"
