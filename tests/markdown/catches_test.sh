#!/usr/bin/env bash
# The Markdown check catches what a formatter did to the stand's README
# (garbled-stand.txt, as it was before it was restored) and to Japanese
# (garbled-ja.txt): each kind of damage is named on its line.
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

# Japanese wrapped at a width, as a formatter wraps it (garbled-ja.txt):
# each break between two letters is named, a break beside a Latin word or
# after 、 is not.
out=$("$check" "$source" "$here/garbled-ja.txt" 2>&1)
status=$?
((status == 1)) || { echo "the check exited $status on the wrapped Japanese, not 1"; failed=1; }
for want in ":4: Japanese broken between 'の' and '置'" ":7: Japanese broken between 'て' and 'い'"; do
  grep -qF -- "$want" <<<"$out" || { echo "not named: $want"; failed=1; }
done
for fine in ":9:" ":10:"; do
  ! grep -qF -- "$fine" <<<"$out" || { echo "a break where a space belongs, named: $fine"; failed=1; }
done
((failed)) && echo "$out"
((failed == 0)) && echo "every kind of damage named"
exit $failed
