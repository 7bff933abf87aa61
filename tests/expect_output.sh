#!/usr/bin/env bash
# Runs a command and requires both its exit status and a line of what it
# prints (standard output and error together) to match.
#   expect_output.sh STATUS PATTERN COMMAND...
# PATTERN is an extended regular expression. A command that exits 77 (a
# runner that cannot run it) makes this exit 77 too.
set -uo pipefail
want=$1 pattern=$2
shift 2
out=$("$@" 2>&1)
status=$?
((status == 77)) && { echo "$out"; exit 77; }
out=$(tr -d '\r' <<<"$out")
if ((status != want)) || ! grep -qE -- "$pattern" <<<"$out"; then
  echo "FAILED: $* exited $status (want $want) and printed:"
  echo "$out"
  echo "(wanted a line matching: $pattern)"
  exit 1
fi
echo "exit $status, as wanted, with: $(grep -E -m1 -- "$pattern" <<<"$out")"
