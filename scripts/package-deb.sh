#!/usr/bin/env bash
# Builds QVR's Debian package into build-deb/ with CPack. With --check it then installs the
# package, runs both programs, removes it again and checks that nothing of it is left behind.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build-deb" -DQVR_BUILD_TESTS=OFF -DQVR_BUILD_BENCH=OFF
(cd "$root/build-deb" && cpack -G DEB >/dev/null)
deb=$(ls -t "$root"/build-deb/qvr_*.deb | head -1)
echo "$deb"
[[ "${1:-}" == "--check" ]] || exit 0

SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO=sudo
$SUDO apt-get install -y -qq "$deb" >/dev/null
files=$(dpkg -L qvr | while read -r f; do [[ -f "$f" ]] && echo "$f"; done)
qvr --version
qvrtool --help >/dev/null
$SUDO dpkg -r qvr >/dev/null
left=0
while read -r f; do
  if [[ -e "$f" ]]; then echo "left behind: $f"; left=1; fi
done <<<"$files"
dpkg-query -W qvr 2>/dev/null | grep -q . && dpkg -s qvr 2>/dev/null | grep -q 'Status: install' &&
  { echo "still installed"; left=1; }
((left == 0)) && echo "installed, ran and removed cleanly"
exit $left
