#!/usr/bin/env bash
# Checks what a Windows DLL carries beyond its exports:
#   check_pe_details.sh DLL VERSION [POPS]
# - a version resource naming the product and VERSION;
# - with POPS (32-bit builds), that Elapse returns with `ret POPS`: stdcall,
#   popping its 48 bytes of arguments and the hidden result pointer.
set -euo pipefail
dll=$1 version=$2 pops=${3:-}
objdump=${OBJDUMP:-objdump}

text=$(strings -el "$dll")
for want in "ProductName" "Marovane" "FileVersion" "$version"; do
  grep -qF "$want" <<<"$text" || { echo "version resource lacks \"$want\"" >&2; exit 1; }
done

if [[ -n "$pops" ]]; then
  code=$("$objdump" -d "$dll")
  ret=$(awk '/<_Elapse@[0-9]+>:/ {on = 1} on && /\tret/ {print; exit}' <<<"$code")
  grep -qE "ret +\\\$$pops\$" <<<"$ret" || { echo "Elapse returns with \"$ret\", not ret \$$pops" >&2; exit 1; }
fi
echo "version resource and calling convention as expected"
