#!/usr/bin/env bash
# Reads every fixture in a directory of INI files with `marovane-settings dump`
# and compares the sixteen values with the fixture's .expected file.
#   ini_dump_test.sh FIXTURE_DIR TOOL [RUNNER...]
# RUNNER (scripts/wine.sh run 32|64) runs a tool built for Windows; when it
# cannot (exit 77), neither can this test.
set -uo pipefail
dir=$1 tool=$2
shift 2
cd "$dir" || exit 2
failed=0 count=0
for ini in *.ini; do
  name=${ini%.ini}
  count=$((count + 1))
  # "./" keeps the Windows profile functions from looking in the Windows folder.
  actual=$("$@" "$tool" dump "./$ini" 2>&1)
  status=$?
  if ((status == 77)); then
    echo "$actual"
    exit 77
  fi
  actual=$(tr -d '\r' <<<"$actual")
  if ! diff -u --label "$name.expected" --label "$name (read)" "$name.expected" <(echo "$actual"); then
    failed=$((failed + 1))
  fi
done
echo "$((count - failed)) passed, $failed failed"
((failed == 0))
