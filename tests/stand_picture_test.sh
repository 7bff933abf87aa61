#!/usr/bin/env bash
# The stand's picture as an author opens it in a browser: well-formed XML
# (read here by an XML parser) whatever the bytes of the names and texts a
# run puts in it.
#   stand_picture_test.sh STAND MODULE
set -uo pipefail
stand=$1 module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failed=0
fail() {
  echo "FAILED: $1"
  failed=$((failed + 1))
}
# xml_complaint FILE: what an XML parser says against FILE; nothing when it
# reads it whole.
xml_complaint() {
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$1" 2>&1 | tail -1
}

# A scenario named with a control character, bytes that are not UTF-8 and an
# encoded surrogate, whose unmet expectation quotes a file of the same.
name=$'odd\x01\xff\xed\xa0\x80<&>.txt'
printf 'settings\n[NotchValue]\x01\xff\x1b <&> \xef\xbf\xbe\nPowerIndex=10\nend\ncall Initialize 0\nframes 0 100 16\nexpect file settings bytes\nnothing\nend\n' > "$name"
"$stand" --svg odd.svg "$module" "$name" >/dev/null 2>&1
if [[ ! -s odd.svg ]]; then
  fail "no picture of a run with odd names"
elif complaint=$(xml_complaint odd.svg); [[ -n $complaint ]]; then
  fail "the picture of a run with odd names is not well-formed XML: $complaint"
elif ! grep -q 'odd&lt;U+0001&gt;&lt;0xFF&gt;&lt;0xED&gt;&lt;0xA0&gt;&lt;0x80&gt;&lt;&amp;&gt;.txt' odd.svg; then
  fail "the odd name is not shown by its numbers: $(grep -m1 -a 'odd' odd.svg)"
fi

((failed == 0)) && echo "the stand's pictures are as they should be"
((failed == 0))
