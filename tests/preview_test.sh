#!/usr/bin/env bash
# The preview of the power notch case (delay 750, interval 150, frames every
# 16 ms over 0..1200 ms) must draw the shown slot stepping up at 912 ms and not
# before: on the 870-pixel time axis starting at x = 70, 912 ms is x = 731.2.
#   preview_test.sh STAND MODULE SCENARIO
set -euo pipefail
stand=$1 module=$2 scenario=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$stand" --svg "$out/run.svg" "$module" "$scenario" >/dev/null
shown=$(grep 'stroke="#e15759" stroke-width="2"/>$' "$out/run.svg" | grep '<path')
echo "shown: $shown"
# Untouched (-1) until 752 (x = 615.2), 0 until 912, then 3: three levels, two corners.
[[ $(grep -o ' H[0-9.]* V' <<<"$shown" | tr '\n' ' ') == " H615.2 V  H731.2 V " ]]
grep -q 'Power notch in slot 10: 750 ms late, sampled every 150 ms' "$out/run.svg"
