#!/usr/bin/env bash
# What the authors' documentation shows of the tool's output must be what the
# tool prints today:
# - the key table, between <!-- keys --> and <!-- /keys -->, is `marovane-settings table`;
# - the example between <!-- check-example NAME --> and <!-- /check-example -->
#   shows CHECK_DIR/NAME as it is, then what `marovane-settings check NAME` prints.
# The tool must end as it should, too: `table` with 0, `check` with the status
# that CHECK_DIR's NAME.expected records on its "exit N" line.
#   docs_generated_test.sh DOC.md MAROVANE_SETTINGS CHECK_DIR
set -euo pipefail
doc=$1 tool=$(realpath "$2") checks=$3
status=0

documented=$(sed -n '/<!-- keys -->/,/<!-- \/keys -->/p' "$doc" | sed '1d;$d')
table_status=0
table=$("$tool" table) || table_status=$?
if ((table_status != 0)); then
  echo "marovane-settings table ended with exit $table_status" >&2
  status=1
fi
if ! diff -u --label "$doc" --label "marovane-settings table" <(echo "$documented") <(echo "$table"); then
  echo "the key table in $doc is out of date: paste in the output of \`marovane-settings table\`" >&2
  status=1
fi

name=$(sed -n 's/^<!-- check-example \(.*\) -->$/\1/p' "$doc")
example=$(sed -n '/<!-- check-example /,/<!-- \/check-example -->/p' "$doc" | sed '1d;$d')
check_status=0
checked=$(cd "$checks" && "$tool" check "$name") || check_status=$?
recorded=$(sed -n 's/^exit //p' "$checks/${name%.ini}.expected")
if [[ $check_status != "${recorded:-0}" ]]; then
  echo "marovane-settings check $name ended with exit $check_status; ${name%.ini}.expected records exit ${recorded:-0}" >&2
  status=1
fi
expected=$(
  tr -d '\r' <"$checks/$name" | sed 's/^/    /'
  printf '\ngives:\n\n'
  sed 's/^/    /' <<<"$checked"
)
if ! diff -u --label "$doc" --label "check $name" <(echo "$example") <(echo "$expected"); then
  echo "the check example in $doc is out of date: show $name and what check prints for it" >&2
  status=1
fi
((status == 0)) && echo "the documented table and check example match the tool"
exit $status
