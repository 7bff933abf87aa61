#!/usr/bin/env bash
# Runs `marovane-settings check` on every hand-typed settings file in a
# directory, by its bare name, and compares what it prints and its exit
# status with the file's .expected (findings, then "exit N").
#   check_test.sh FIXTURE_DIR TOOL [RUNNER...]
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
  actual=$("$@" "$tool" check "$ini" 2>&1)
  status=$?
  if ((status == 77)); then
    echo "$actual"
    exit 77
  fi
  actual=$(printf '%s\nexit %d' "$(tr -d '\r' <<<"$actual")" "$status" | sed '/./,$!d')
  if ! diff -u --label "$name.expected" --label "$name (checked)" "$name.expected" <(echo "$actual"); then
    failed=$((failed + 1))
  fi
done
echo "$((count - failed)) passed, $failed failed"
((failed == 0))
