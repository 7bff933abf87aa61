#!/usr/bin/env bash
# Checks that a built module exports exactly the given names, undecorated.
#   check_exports.sh elf|pe MODULE NAME...
# For a PE file it also checks that the imports name only Windows system DLLs.
set -euo pipefail
kind=$1 module=$2
shift 2
expected=$(printf '%s\n' "$@" | sort)

case $kind in
  elf) actual=$(nm -D --defined-only "$module" | awk '$2 ~ /^[TtWw]$/ {print $3}' | sort) ;;
  pe)
    dump=$("${OBJDUMP:-objdump}" -p "$module")
    actual=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | awk '/\[/ && NR > 1 {print $NF}' | sort)
    imports=$(grep -i 'DLL Name:' <<<"$dump" | awk '{print $3}')
    bad=$(grep -viE '^(KERNEL32|msvcrt|USER32|ADVAPI32|api-ms-win-[a-z0-9-]+|ucrtbase)\.dll$' <<<"$imports" || true)
    if [[ -n "$bad" ]]; then
      echo "imports DLLs that are not part of Windows: $bad" >&2
      exit 1
    fi
    ;;
  *) echo "usage: $0 elf|pe MODULE NAME..." >&2; exit 2 ;;
esac

if [[ "$actual" != "$expected" ]]; then
  echo "exports differ from the sixteen entry points:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
echo "$(wc -l <<<"$actual") exports, as expected"
