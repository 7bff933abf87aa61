#!/usr/bin/env bash
# The settings check's advice, line by line: every row of TABLE is a small
# settings file, what `marovane-settings check` must say on one of its lines,
# and the line it must advise writing instead; the advised line is then put
# in place and checked again, and must come out clean, so that no advice
# leads to a line the check itself would flag.
#   check_advice_test.sh TABLE TOOL [RUNNER...]
# RUNNER (scripts/wine.sh run 32|64) runs a tool built for Windows; when it
# cannot (exit 77), neither can this test.
#
# A row is `file | line | severity | words | advice`:
# - file: the file's lines, joined by \n, CRLF-ended when written; \xHH is a
#   byte. Leading tags say how it is saved: {lf} LF line ends, {bom} a UTF-8
#   byte-order mark, {utf16} UTF-16 LE with its mark (as Notepad saves it),
#   {cp932} Shift-JIS (checked with --codepage 932).
# - line, severity (error, warning, note): a finding of that severity on
#   that line, holding `words`; severity `clean`: no warning or error there.
# - advice: the line the finding advises writing instead, or `-` for none.
#   Put in place, it must leave no warning or error on its line, and none on
#   other lines that was not there before, but for a finding that asks to add
#   a key the file lacks.
# Every row is checked in Japanese as well (--lang ja): the same findings on
# the same lines with the same severities and exit status, and the advised
# line, which is the same in every language, held whole in the finding.
set -uo pipefail
table=$1 tool=$2
shift 2
runner=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

# write TAGS LINES...: the file, saved as the tags say, to $work/row.ini.
write() {
  local tags=$1 text
  shift
  local eol=$'\r\n'
  [[ $tags == *"{lf}"* ]] && eol=$'\n'
  text=$(printf '%s\n' "$@")
  text=${text//$'\n'/$eol}$eol
  {
    [[ $tags == *"{bom}"* ]] && printf '\xef\xbb\xbf'
    if [[ $tags == *"{utf16}"* ]]; then
      printf '\xff\xfe'
      printf '%b' "$text" | iconv -f UTF-8 -t UTF-16LE
    elif [[ $tags == *"{cp932}"* ]]; then
      printf '%b' "$text" | iconv -f UTF-8 -t CP932
    else
      printf '%b' "$text"
    fi
  } >"$work/row.ini"
}

# check TAGS [LANGUAGE]: the tool's findings on $work/row.ini, in English
# unless LANGUAGE is given; its exit status in $status.
check() {
  local options=(--lang "${2:-en}")
  [[ $1 == *"{cp932}"* ]] && options+=(--codepage 932)
  out=$(cd "$work" && ${runner[@]+"${runner[@]}"} "$tool" check ${options[@]+"${options[@]}"} row.ini 2>&1)
  status=$?
  ((status == 77)) && { echo "$out"; exit 77; }
  out=$(tr -d '\r' <<<"$out")
}

# Whether `text` holds `advice` as a whole: no letter or digit around it.
holds_advice() {
  local text=$1 advice=$2 before after
  while [[ $text == *"$advice"* ]]; do
    before=${text%%"$advice"*}
    after=${text#*"$advice"}
    if [[ ! ${before: -1} =~ [[:alnum:]] && ! ${after:0:1} =~ [[:alnum:]] ]]; then return 0; fi
    text=$after
  done
  return 1
}

# The findings' places and severities, in English words: "row.ini:2: error".
shape() {
  sed -E 's/^(row\.ini(:[0-9]+)?): (error|warning|note|エラー|警告|備考): .*$/\1: \3/' <<<"$1" |
    sed 's/: エラー$/: error/; s/: 警告$/: warning/; s/: 備考$/: note/'
}
declare -A japanese=([error]=エラー [warning]=警告 [note]=備考)

failed=0 count=0 number=0
while IFS= read -r row || [[ -n $row ]]; do
  number=$((number + 1))
  [[ -z $(trim "$row") || $(trim "$row") == \#* ]] && continue
  IFS='|' read -r file line severity words advice <<<"$row"
  file=$(trim "$file") line=$(trim "$line") severity=$(trim "$severity")
  words=$(trim "$words") advice=$(trim "$advice")
  tags=""
  while [[ $file =~ ^(\{[a-z0-9]+\})[[:space:]]*(.*)$ ]]; do
    tags+=${BASH_REMATCH[1]}
    file=${BASH_REMATCH[2]}
  done
  mapfile -t lines < <(sed 's/\\n/\n/g' <<<"$file")
  count=$((count + 1))
  write "$tags" "${lines[@]}"
  check "$tags"
  problem=""
  here=$(grep -E "^row\.ini:$line: " <<<"$out")
  if [[ $severity == clean ]]; then
    grep -qE "^row\.ini:$line: (warning|error): " <<<"$here" && problem="a warning or error on line $line"
  else
    found=$(grep -F -- "$words" <<<"$(grep -E "^row\.ini:$line: $severity: " <<<"$here")" | head -1)
    if [[ -z $found ]]; then
      problem="no $severity on line $line saying \"$words\""
    elif [[ $advice != - ]] && ! holds_advice "$found" "$advice"; then
      problem="the $severity on line $line does not advise $advice"
    fi
  fi
  if [[ -z $problem ]]; then
    english=$out english_status=$status
    check "$tags" ja
    if [[ $(shape "$english") != "$(shape "$out")" || $status != "$english_status" ]]; then
      problem="in Japanese the findings differ (exit $status):"$'\n'"$out"
    elif [[ $severity != clean && $advice != - ]]; then
      problem="in Japanese no $severity on line $line advises $advice:"$'\n'"$out"
      while IFS= read -r finding; do
        holds_advice "$finding" "$advice" && problem=""
      done < <(grep -E "^row\.ini:$line: ${japanese[$severity]}: " <<<"$out")
    fi
    out=$english
  fi
  if [[ -z $problem && $advice != - ]]; then
    fixed=("${lines[@]}")
    fixed[line - 1]=$advice
    first=$out
    write "$tags" "${fixed[@]}"
    check "$tags"
    # Warnings and errors after it that were not there before. A finding
    # that asks for a line the file lacks ("add SaveDataNumber under
    # [FirstPanelValue]", of a channel the advice turned on) is about that
    # missing key, not about the line advised.
    new=$(grep -E "^row\.ini:[0-9]+: (warning|error): " <<<"$out" |
          grep -vE "; add [A-Za-z]+ under \[" |
          grep -vxF -f <(grep -vE "^row\.ini:$line: " <<<"$first"))
    [[ -n $new ]] && problem="$advice, checked again in its place, is not clean:"$'\n'"$new"
    out=$first
  fi
  if [[ -n $problem ]]; then
    failed=$((failed + 1))
    echo "FAILED: row $number of $(basename "$table"): $(trim "$row")"
    echo "  $problem"
    sed 's/^/  | /' <<<"$out"
  fi
done <"$table"
echo "$((count - failed)) of $count rows passed"
((failed == 0 && count > 0))
