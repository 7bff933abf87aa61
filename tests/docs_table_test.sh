#!/usr/bin/env bash
# The key table in the authors' documentation (between <!-- keys --> and
# <!-- /keys -->) must be exactly what the settings table prints.
#   docs_table_test.sh DOC.md MAROVANE_SETTINGS
set -euo pipefail
doc=$1 tool=$2
documented=$(sed -n '/<!-- keys -->/,/<!-- \/keys -->/p' "$doc" | sed '1d;$d')
if ! diff -u --label "$doc" --label "marovane-settings table" <(echo "$documented") <("$tool" table); then
  echo "the key table in $doc is out of date: paste in the output of \`marovane-settings table\`" >&2
  exit 1
fi
echo "the documented key table matches the settings table"
