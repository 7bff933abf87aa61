#!/usr/bin/env bash
# What the authors' documentation shows of the tool's output must be what the
# tool prints today:
# - the key table, between <!-- keys --> and <!-- /keys -->, is `marovane-settings table`;
# - the example between <!-- check-example NAME --> and <!-- /check-example -->
#   shows CHECK_DIR/NAME as it is, then what `marovane-settings check NAME` prints.
#   docs_generated_test.sh DOC.md MAROVANE_SETTINGS CHECK_DIR
set -euo pipefail
doc=$1 tool=$2 checks=$3
status=0

documented=$(sed -n '/<!-- keys -->/,/<!-- \/keys -->/p' "$doc" | sed '1d;$d')
if ! diff -u --label "$doc" --label "marovane-settings table" <(echo "$documented") <("$tool" table); then
  echo "the key table in $doc is out of date: paste in the output of \`marovane-settings table\`" >&2
  status=1
fi

name=$(sed -n 's/^<!-- check-example \(.*\) -->$/\1/p' "$doc")
example=$(sed -n '/<!-- check-example /,/<!-- \/check-example -->/p' "$doc" | sed '1d;$d')
expected=$(
  tr -d '\r' <"$checks/$name" | sed 's/^/    /'
  printf '\ngives:\n\n'
  (cd "$checks" && "$tool" check "$name" || true) | sed 's/^/    /'
)
if ! diff -u --label "$doc" --label "check $name" <(echo "$example") <(echo "$expected"); then
  echo "the check example in $doc is out of date: show $name and what check prints for it" >&2
  status=1
fi
((status == 0)) && echo "the documented table and check example match the tool"
exit $status
