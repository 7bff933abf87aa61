#!/usr/bin/env bash
# What the authors' documentation shows of the tool's output must be what the
# tool prints today, in the document's language:
# - the key table, between <!-- keys --> and <!-- /keys -->, is
#   `marovane-settings table --lang LANG`;
# - the example between <!-- check-example NAME --> and <!-- /check-example -->
#   shows CHECK_DIR/NAME as it is, the language's line that leads to the
#   output (below), then what `marovane-settings check --lang LANG NAME` prints.
# The language is always given, so the reader's locale cannot change it. The
# tool must end as it should, too: `table` with 0, `check` with the status
# that CHECK_DIR's NAME.expected records on its "exit N" line.
#   docs_generated_test.sh DOC.md LANG MAROVANE_SETTINGS CHECK_DIR
set -euo pipefail
doc=$1 lang=$2 tool=$(realpath "$3") checks=$4
status=0

# The line between the example's file and what the check prints for it.
case $lang in
  en) leads='gives:' ;;
  ja) leads='これを確かめると、次のように表示されます。' ;;
  *) echo "docs_generated_test.sh: no line for the check example in language '$lang'" >&2; exit 2 ;;
esac

documented=$(sed -n '/<!-- keys -->/,/<!-- \/keys -->/p' "$doc" | sed '1d;$d')
table_status=0
table=$("$tool" table --lang "$lang") || table_status=$?
if ((table_status != 0)); then
  echo "marovane-settings table --lang $lang ended with exit $table_status" >&2
  status=1
fi
if ! diff -u --label "$doc" --label "marovane-settings table --lang $lang" <(echo "$documented") <(echo "$table"); then
  echo "the key table in $doc is out of date: paste in the output of \`marovane-settings table --lang $lang\`" >&2
  status=1
fi

name=$(sed -n 's/^<!-- check-example \(.*\) -->$/\1/p' "$doc")
if [[ -z $name ]]; then
  echo "$doc has no <!-- check-example NAME --> line" >&2
  exit 1
fi
example=$(sed -n '/<!-- check-example /,/<!-- \/check-example -->/p' "$doc" | sed '1d;$d')
check_status=0
checked=$(cd "$checks" && "$tool" check --lang "$lang" "$name") || check_status=$?
recorded=$(sed -n 's/^exit //p' "$checks/${name%.ini}.expected")
if [[ $check_status != "${recorded:-0}" ]]; then
  echo "marovane-settings check --lang $lang $name ended with exit $check_status; ${name%.ini}.expected records exit ${recorded:-0}" >&2
  status=1
fi
expected=$(
  tr -d '\r' <"$checks/$name" | sed 's/^/    /'
  printf '\n%s\n\n' "$leads"
  sed 's/^/    /' <<<"$checked"
)
if ! diff -u --label "$doc" --label "check --lang $lang $name" <(echo "$example") <(echo "$expected"); then
  echo "the check example in $doc is out of date: show $name, \"$leads\", and what check --lang $lang prints for it" >&2
  status=1
fi
((status == 0)) && echo "the documented table and check example match the tool in language '$lang'"
exit $status
