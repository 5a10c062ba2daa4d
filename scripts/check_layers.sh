#!/usr/bin/env bash
# Fails when a source file includes a folder on a higher floor than its own. The floors, from
# the ground up: what a floor may include is its own floor and those below it.
set -euo pipefail
cd "$(dirname "$0")/../src"
declare -A floor=(
  [platform]=0 [model]=0
  [rom]=1 [emulator]=1 [archive]=1 [imaging]=1
  [skin]=2
  [app]=3
  [library]=4
  [report]=5
  [ui]=6 [tool]=6
)
status=0
for dir in "${!floor[@]}"; do
  [[ -d $dir ]] || continue
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$text")
    [[ -n ${floor[$target]+x} ]] || continue
    if ((floor[$target] > floor[$dir])); then
      echo "upward include: src/$file:$line $text"
      status=1
    fi
    # model and platform stand side by side and need nothing of each other.
    if [[ $dir == model && $target == platform ]] || [[ $dir == platform && $target == model ]]; then
      echo "ground-floor include across: src/$file:$line $text"
      status=1
    fi
  done < <(grep -rn '#include "[a-z_]*/' "$dir" || true)
done
exit $status
