#!/usr/bin/env bash
# Measures the settings check on seven hand-typed files like an author's
# (CRLF and LF, UTF-8 with a byte-order mark, UTF-16 from Notepad,
# Shift-JIS), with the mistakes listed in mistakes.txt (file, line, the line
# meant: empty for a harmless line, * where no one value is meant). Counts,
# of the mistakes, those named on their line (a warning or an error there)
# and those whose findings there hold the line meant; of the harmless
# lines, those called an error; and warnings or errors on lines without a
# mistake. A figure, not a test: the files' .expected are the test.
#   measure.sh TOOL [RUNNER...]
set -uo pipefail
cd "$(dirname "$0")" || exit 2
tool=$1
shift
out=""
for ini in cab*.ini; do
  options=()
  [[ -f ${ini%.ini}.args ]] && read -ra options <"${ini%.ini}.args"
  out+=$("$@" "$tool" check ${options[@]+"${options[@]}"} "$ini" 2>&1 | tr -d '\r')$'\n'
done
named=0 advised=0 meant=0 total=0 harmless=0 alarms=0
while IFS=$'\t' read -r file line want; do
  here=$(grep -F "$file:$line: " <<<"$out")
  if [[ -z $want ]]; then
    harmless=$((harmless + 1))
    grep -q ": error: " <<<"$here" && { alarms=$((alarms + 1)); echo "harmless, called an error: $file:$line"; }
    continue
  fi
  total=$((total + 1))
  if grep -qE ": (error|warning): " <<<"$here"; then named=$((named + 1)); else echo "not named: $file:$line"; fi
  [[ $want == "*" ]] && continue
  meant=$((meant + 1))
  if grep -qE "(^|[^A-Za-z])$want([^0-9]|$)" <<<"$here"; then advised=$((advised + 1)); else echo "no advice $want: $file:$line"; fi
done <mistakes.txt
elsewhere=$(grep -E ":[0-9]+: (error|warning): " <<<"$out" | while IFS=: read -r f l rest; do
  grep -qP "^$f\t$l\t" mistakes.txt || echo "$f:$l:$rest"; done)
[[ -n $elsewhere ]] && { echo "on lines without a mistake:"; echo "$elsewhere"; }
echo "named on their line: $named of $total; advice with the line meant: $advised of $meant;" \
     "harmless lines called errors: $alarms of $harmless; findings on lines without a mistake: $(grep -c . <<<"$elsewhere")"
