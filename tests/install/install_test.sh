#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there: the programs, the
# menu entry, the icons, the AppStream metadata, the man pages and the manual; then runs the desktop-entry
# and AppStream validators when they are installed.
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

expected=(
  usr/bin/qvr
  usr/bin/qvrtool
  usr/share/applications/qvr.desktop
  usr/share/metainfo/io.github.qvr_launcher.qvr.metainfo.xml
  usr/share/man/man1/qvr.1
  usr/share/man/man1/qvrtool.1
  usr/share/qvr/skins/DEFAULT.ZIP
  usr/share/qvr/skins/CONSOLE.ZIP
  usr/share/doc/qvr/README.md
  usr/share/doc/qvr/docs/glossary.md
  usr/share/doc/qvr/docs/demo_home.png
)
for size in 16 24 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/qvr.png"); done
failed=0
for file in "${expected[@]}"; do
  if [[ ! -s "$stage/$file" ]]; then echo "missing: $file"; failed=1; fi
done
# Nothing lands outside /usr.
unexpected=$(cd "$stage" && find . -mindepth 1 -maxdepth 1 ! -name usr)
if [[ -n "$unexpected" ]]; then echo "outside /usr: $unexpected"; failed=1; fi
# The icons are PNG files of the size their folder names.
if command -v file >/dev/null; then
  file "$stage/usr/share/icons/hicolor/48x48/apps/qvr.png" | grep -q "PNG image data, 48 x 48" ||
    { echo "the 48x48 icon is not a 48 x 48 PNG"; failed=1; }
fi
"$stage/usr/bin/qvrtool" --version | grep -q '^qvrtool ' || { echo "qvrtool --version"; failed=1; }
"$stage/usr/bin/qvr" --version | grep -q '^qvr ' || { echo "qvr --version"; failed=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/usr/share/applications/qvr.desktop" || failed=1
else
  echo "desktop-file-validate not installed: skipped"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic \
    "$stage/usr/share/metainfo/io.github.qvr_launcher.qvr.metainfo.xml" || failed=1
else
  echo "appstreamcli not installed: skipped"
fi
if command -v man >/dev/null; then
  for page in qvr qvrtool; do
    out=$(MANWIDTH=80 man --warnings -l "$stage/usr/share/man/man1/$page.1" 2>&1 >/dev/null) || failed=1
    [[ -z "$out" ]] || { echo "man $page: $out"; failed=1; }
  done
fi
exit $failed
