#!/usr/bin/env bash
# The Markdown check catches what a formatter did to the stand's README
# (garbled-stand.txt, as it was before it was restored): each kind of
# damage is named on its line.
#   catches_test.sh MARKDOWN_TEST SOURCE_DIR
set -uo pipefail
check=$1 source=$2
here=$(cd "$(dirname "$0")" && pwd)
out=$("$check" "$source" "$here/garbled-stand.txt" 2>&1)
status=$?
failed=0
((status == 1)) || { echo "the check exited $status on the garbled text, not 1"; failed=1; }
for want in ":1: '#The' is no heading" ":27: a line of text indented by 4" ":27: a word glued to a bracket" \
            ":27: an apostrophe apart from its word" ":28: a line starts with '.M'" \
            ":31: a code block runs straight on" ":32: sentences glued together at 'g.It'"; do
  grep -qF -- "$want" <<<"$out" || { echo "not named: $want"; failed=1; }
done
((failed)) && echo "$out"
((failed == 0)) && echo "every kind of damage named"
exit $failed
