#!/usr/bin/env bash
# Fails when a source file includes a folder on a higher floor than its own, or reaches the
# operating system outside the platform layer. The floors, from the ground up: what a floor may
# include is its own floor and those below it. One pass of awk over grep's findings: a process
# per line is slow on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/../src"
grep -rnE '#include "[a-z_]*/|#include <(unistd|fcntl|dirent)\.h>|#include <sys/|_WIN32' . | awk '
  BEGIN {
    split("platform:0 model:0 rom:1 emulator:1 archive:1 imaging:1 skin:2 app:3 library:4 " \
          "report:5 ui:6 tool:6", pairs, " ")
    for (i in pairs) { split(pairs[i], p, ":"); floor[p[1]] = p[2] }
    status = 0
  }
  {
    # ./dir/file.cpp:LINE:text
    path = $0; sub(/^\.\//, "", path)
    dir = path; sub(/\/.*/, "", dir)
    split(path, at, ":")
    where = "src/" at[1] ":" at[2]
    text = path; sub(/^[^:]*:[^:]*:/, "", text)
    # System headers and the system test belong to the platform layer alone.
    if (dir != "platform" && text ~ /#include <(unistd|fcntl|dirent)\.h>|#include <sys\/|_WIN32/) {
      print "system call outside src/platform: " where " " text; status = 1
      next
    }
    if (text !~ /#include "/) next
    if (!(dir in floor)) next
    target = text; sub(/.*#include "/, "", target); sub(/\/.*/, "", target)
    if (!(target in floor)) next
    if (floor[target] > floor[dir]) { print "upward include: " where " " text; status = 1 }
    # model and platform stand side by side and need nothing of each other.
    if ((dir == "model" && target == "platform") || (dir == "platform" && target == "model")) {
      print "ground-floor include across: " where " " text; status = 1
    }
  }
  END { exit status }'
