#!/usr/bin/env bash
# Runs one fuzzer for MAROVANE_FUZZ_SECONDS (25 by default) from its seeds.
# New inputs it finds go to FOUND; a crashing input is saved beside FOUND.
# usage: run.sh FUZZER FOUND [-dict=FILE] SEEDS...
set -euo pipefail
fuzzer=$1 found=$2
shift 2
mkdir -p "$found"
exec "$fuzzer" -max_total_time="${MAROVANE_FUZZ_SECONDS:-25}" -timeout=10 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$found-crash-" "$found" "$@"
