#!/usr/bin/env bash
# Runs a scenario with the module at a path of an exact length, as the module
# sees its own path: under Wine that is "Z:" and the Unix path.
# usage: long_module_path.sh LENGTH SCENARIO STAND MODULE [RUNNER...]
# RUNNER (scripts/wine.sh run 32|64) runs a Windows stand.
set -euo pipefail
length=$1 scenario=$2 stand=$3 module=$4
runner=("${@:5}")
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
prefix=0
((${#runner[@]})) && prefix=2
tail="/module/$(basename "$module")"
need=$((length - prefix - ${#base} - ${#tail}))
dir=$base
while ((need > 0)); do
  level=$((need > 100 ? 100 : need))
  ((need - level == 1)) && level=$((level - 1))
  dir+="/$(head -c $((level - 1)) /dev/zero | tr '\0' d)"
  need=$((need - level))
done
mkdir -p "$(dirname "$dir")"
if ((prefix + ${#dir} + ${#tail} != length)); then
  echo "could not build a path of $length characters" >&2
  exit 2
fi
${runner[@]+"${runner[@]}"} "$stand" --dir "$dir" "$module" "$scenario"
