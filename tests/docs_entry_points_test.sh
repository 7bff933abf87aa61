#!/usr/bin/env bash
# The stand's README names the entry points a scenario's `call` step takes:
# they must be the module's sixteen, in the order of the one table the build
# reads them from (abi/host_abi.h's kEntryPoints), each named once.
#   docs_entry_points_test.sh README NAME...
set -euo pipefail
readme=$1
shift
row=$(grep -F '| `call NAME [ARG]` |' "$readme") ||
  { echo "$readme has no row for \`call NAME [ARG]\`" >&2; exit 1; }
# The names in the row's second cell, without their arguments.
documented=$(cut -d'|' -f3 <<<"$row" | grep -oE '`[A-Za-z]+( [A-Z]+)?`' | tr -d '`' | cut -d' ' -f1)
if ! diff -u --label "$readme" --label "the module's entry points" <(echo "$documented") <(printf '%s\n' "$@"); then
  echo "the \`call\` row of $readme does not name the module's entry points as abi/host_abi.h lists them" >&2
  exit 1
fi
echo "$readme names the $# entry points"
