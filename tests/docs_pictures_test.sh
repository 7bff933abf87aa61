#!/usr/bin/env bash
# The pictures in docs/pictures/ are the stand's previews of the examples of
# the same name, in English; regenerating them must give the committed files,
# whatever the language of this machine.
#   docs_pictures_test.sh SOURCE_DIR STAND MODULE
set -euo pipefail
src=$1 stand=$2 module=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for picture in "$src"/docs/pictures/*.svg; do
  name=$(basename "$picture" .svg)
  "$stand" --lang en --settings "$src/examples/$name/Marovane.ini" --svg "$out/$name.svg" \
    "$module" "$src/examples/$name/scenario.txt" >/dev/null
  if ! cmp -s "$picture" "$out/$name.svg"; then
    echo "docs/pictures/$name.svg is out of date; regenerate it with:" >&2
    echo "  stand --lang en --settings examples/$name/Marovane.ini --svg docs/pictures/$name.svg MODULE examples/$name/scenario.txt" >&2
    status=1
  fi
done
exit $status
