#!/usr/bin/env bash
# Runs `marovane-settings COMMAND NAME.ini` on every settings file in a
# directory, by its bare name, and compares what it prints with NAME.expected:
# for `dump` the sixteen values read, for `check` the findings and then
# "exit N", its exit status. NAME.args, where there is one, holds options
# given before the name (`--codepage 932` for a file in Shift-JIS).
#   fixtures_test.sh dump|check FIXTURE_DIR TOOL [RUNNER...]
# RUNNER (scripts/wine.sh run 32|64) runs a tool built for Windows; when it
# cannot (exit 77), neither can this test.
set -uo pipefail
command=$1 dir=$2 tool=$3
shift 3
cd "$dir" || exit 2
failed=0 count=0
for ini in *.ini; do
  name=${ini%.ini}
  count=$((count + 1))
  options=()
  [[ -f $name.args ]] && read -ra options <"$name.args"
  actual=$("$@" "$tool" "$command" ${options[@]+"${options[@]}"} "$ini" 2>&1)
  status=$?
  if ((status == 77)); then
    echo "$actual"
    exit 77
  fi
  actual=$(tr -d '\r' <<<"$actual")
  if [[ $command == check ]]; then
    actual=$(printf '%s\nexit %d' "$actual" "$status" | sed '/./,$!d')
  elif ((status != 0)); then
    actual+=$'\n'"exit $status"
  fi
  if ! diff -u --label "$name.expected" --label "$name ($command)" "$name.expected" <(echo "$actual"); then
    failed=$((failed + 1))
  fi
done
echo "$((count - failed)) passed, $failed failed"
((failed == 0))
