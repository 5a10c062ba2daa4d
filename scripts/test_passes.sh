# Shared by the test scripts (sourced): a line per stage with the time it started, and a CTest
# run that ends with one summary line: tests passed, failed and skipped, with the reasons the
# skipped ones gave, so that a run that checked less than usual says so.

stage() { printf '== %s  [%s]\n' "$1" "$(date +%H:%M:%S)"; }

# run_tests NAME BUILD_DIR [CTEST OPTIONS...]
run_tests() {
  local name="$1" dir="$2"
  shift 2
  local junit="$dir/ctest-results.xml" status=0
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)" --output-junit "$junit" "$@") || status=$?
  summarize_tests "$name" "$junit"
  return "$status"
}

# One line "NAME: N passed, N failed, N skipped", then one line per skipped test with the reason
# it gave, so that a run without root, Wine or DOSBox names each check it did not make.
summarize_tests() {
  local name="$1" junit="$2"
  if [[ ! -f "$junit" ]]; then
    echo "$name: no test results were written ($junit)"
    return
  fi
  awk -v name="$name" '
    function unescape(s) {
      gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s); gsub(/&lt;/, "<", s)
      gsub(/&gt;/, ">", s); gsub(/&amp;/, "\\&", s); return s
    }
    /<testcase / {
      total++; status = ""; inskip = 0; test = ""
      if (match($0, /status="[a-z]*"/)) status = substr($0, RSTART + 8, RLENGTH - 9)
      if (match($0, / name="[^"]*"/)) test = unescape(substr($0, RSTART + 7, RLENGTH - 8))
      if (status == "fail") failed++
      if (status == "notrun" || status == "skipped") { skipped++; inskip = 1; reason = "" }
    }
    # GoogleTest prints the reason given to GTEST_SKIP on the line after "Skipped".
    inskip && prev ~ /: Skipped$/ && reason == "" { reason = unescape($0); sub(/^[ \t]+/, "", reason) }
    # The end of a skipped test case (its own line, or the one that opened it when it has no body).
    inskip && (/<\/testcase>/ || /<testcase [^>]*\/>[ \t]*$/) {
      skips[skipped] = test ": " (reason == "" ? "no reason given" : reason); inskip = 0
    }
    { prev = $0 }
    END {
      printf "%s: %d passed, %d failed, %d skipped\n", name, total - failed - skipped, failed, skipped
      for (i = 1; i <= skipped; i++) printf "  %s: skipped %s\n", name, skips[i]
    }' "$junit"
}
