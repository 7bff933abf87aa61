#!/usr/bin/env bash
# Runs `marovane-settings COMMAND NAME.ini` on every settings file in a
# directory, by its bare name, and compares what it prints with NAME.expected:
# for `dump` the sixteen values read, for `check` the findings and then
# "exit N", its exit status. NAME.args, where there is one, holds options
# given before the name (`--codepage 932` for a file in Shift-JIS).
# NAME.ja.expected, where there is one, is what it prints in Japanese: both
# with `--lang ja` and in a Japanese locale (LC_ALL=ja_JP.UTF-8, which under
# Wine is the Windows UI language too); the rest run in the C locale, in
# English.
#   fixtures_test.sh dump|check FIXTURE_DIR TOOL [RUNNER...]
# RUNNER (scripts/wine.sh run 32|64) runs a tool built for Windows; when it
# cannot (exit 77), neither can this test.
set -uo pipefail
command=$1 dir=$2 tool=$3
shift 3
runner=("$@")
cd "$dir" || exit 2
failed=0 count=0

# compare EXPECTED LABEL SETTING [OPTION...]: the tool's output on $ini, run
# with the environment variable SETTING and OPTION before the file's own
# options, against EXPECTED.
compare() {
  local expected=$1 label=$2 setting=$3 actual status
  shift 3
  count=$((count + 1))
  actual=$(env "$setting" ${runner[@]+"${runner[@]}"} "$tool" "$command" "$@" \
           ${options[@]+"${options[@]}"} "$ini" 2>&1)
  status=$?
  if ((status == 77)); then
    echo "$actual"
    exit 77
  fi
  # (A runner that is a shell script says, where the locale is not
  # installed, that the shell cannot use it: not the tool's words.)
  actual=$(tr -d '\r' <<<"$actual" | grep -v ': warning: setlocale: LC_ALL: cannot change locale')
  if [[ $command == check ]]; then
    actual=$(printf '%s\nexit %d' "$actual" "$status" | sed '/./,$!d')
  elif ((status != 0)); then
    actual+=$'\n'"exit $status"
  fi
  if ! diff -u --label "$expected" --label "$name ($label)" "$expected" <(echo "$actual"); then
    failed=$((failed + 1))
  fi
}

for ini in *.ini; do
  name=${ini%.ini}
  options=()
  [[ -f $name.args ]] && read -ra options <"$name.args"
  compare "$name.expected" "$command" LC_ALL=C.UTF-8
  if [[ -f $name.ja.expected ]]; then
    compare "$name.ja.expected" "$command --lang ja" LC_ALL=C.UTF-8 --lang ja
    compare "$name.ja.expected" "$command, LC_ALL=ja_JP.UTF-8" LC_ALL=ja_JP.UTF-8
  fi
done
echo "$((count - failed)) passed, $failed failed"
((failed == 0))
