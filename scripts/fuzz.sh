#!/usr/bin/env bash
# Runs both fuzzers side by side for SECONDS each (600 by default), from the
# committed seeds and what earlier runs found, and prints their counts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh
export MAROVANE_FUZZ_SECONDS=${1:-600}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz --verbose 2>&1 | tee build/fuzz/last-run.log |
  grep -E '^[0-9]+: (stat::number_of_executed_units|stat::new_units_added|Done )|Test +#|tests passed'
