#!/usr/bin/env bash
# The tools' writer and the system's language as a tool meets them, natively
# or through the Windows build under Wine:
#   output_test.sh linux LANG_OUTPUT
#   output_test.sh windows LANG_OUTPUT LANG_CONSOLE RUNNER...
# To a pipe the writer gives the UTF-8 bytes, after what printf wrote (on
# Windows with "\r\n" line ends, as the C library's text mode writes them).
# The locale variables choose the language (Wine takes the UI language it
# reports from them). On Windows a console shows the characters whatever its
# code page: that part runs on a terminal of its own (script(1)), and is left
# out, with a word, where there is none.
set -uo pipefail
source "$(dirname "$0")/../test_lib.sh"
system=$1 output=$2
shift 2
console=""
if [[ $system == windows ]]; then
  console=$1
  shift
fi
runner=("$@")
# Absolute, for the part that runs in the work folder.
output=$(realpath "$output")
[[ -n $console ]] && console=$(realpath "$console")
[[ ${#runner[@]} -gt 0 && ${runner[0]} == */* ]] && runner[0]=$(realpath "${runner[0]}")
run() { ${runner[@]+"${runner[@]}"} "$@"; }

run "$output" write >"$work/out" 2>"$work/err"
status=$?
((status == 77)) && exit 77
((status == 0)) || fail "lang_output write exited $status"
eol=$'\n'
[[ $system == windows ]] && eol=$'\r\n'
check_bytes() {  # what, expected, file
  if ! cmp -s <(printf '%s' "$2") "$3"; then
    fail "$1 is not the UTF-8 it should be; it holds:"
    od -c "$3" | head -20
  fi
}
check_bytes "standard output" "printf: 設定ファイルの遅延とノッチ${eol}パネル${eol}" "$work/out"
check_bytes "standard error" "fprintf: エラー: 遅延${eol}" "$work/err"

# The system's language: variables set, and what the tool takes.
if [[ $system == windows ]]; then
  cases=("LC_ALL=ja_JP.UTF-8 ja" "LC_ALL=C.UTF-8 en" "LC_ALL=en_US.UTF-8 en")
else
  cases=("LANG=ja_JP.UTF-8 ja" "LC_ALL=C LANG=ja_JP.UTF-8 en" "LC_MESSAGES=ja_JP.UTF-8 LANG=C ja"
         "LANG=C.UTF-8 en" "LC_ALL=en_US.UTF-8 LC_MESSAGES=ja_JP.UTF-8 en")
fi
for c in "${cases[@]}"; do
  read -ra vars <<<"${c% *}"
  want=${c##* }
  got=$(env -u LC_ALL -u LC_MESSAGES -u LANG "${vars[@]}" ${runner[@]+"${runner[@]}"} "$output" \
        language 2>/dev/null | tr -d '\r')
  [[ $got == "$want" ]] || fail "with ${vars[*]} the language is '$got', not $want"
done

if [[ -n $console ]]; then
  if ! command -v script >/dev/null; then
    echo "note: the console part is left out: script(1), to give it a terminal, is not installed"
  else
    command=$(printf '%q ' ${runner[@]+"${runner[@]}"} "$console" result.txt)
    (cd "$work" && timeout 120 script -qec "$command" /dev/null >/dev/null 2>&1)
    status=$?
    if ((status == 77)); then
      echo "note: the console part is left out: the program got no console on script(1)'s terminal"
    elif ((status != 0)); then
      fail "on a console (code page 437) the writer's Japanese did not show: exit $status," \
           "$(cat "$work/result.txt" 2>/dev/null || echo 'no result')"
    else
      echo "a console with code page 437 shows the writer's Japanese on standard output and error"
    fi
  fi
fi
finish "the writer prints UTF-8 to a pipe, after printf, and the locale chooses the language"
