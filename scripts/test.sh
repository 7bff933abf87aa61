#!/usr/bin/env bash
# Runs every test: the native build with its sanitizer builds, the fuzzers
# for a short while each, then both Windows DLLs under Wine. Installs what is
# missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

# One throwaway Wine prefix per run, shared by both Windows presets; the
# first Wine test creates it.
rm -rf build/wineprefix
export WINEDEBUG=-all

# The fuzzers run 25 s each here; scripts/fuzz.sh runs them longer.
export MAROVANE_FUZZ_SECONDS=25

for preset in linux linux-sanitize linux-tsan fuzz windows-x86 windows-x64; do
  echo "== $preset" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
rm -rf build/wineprefix
