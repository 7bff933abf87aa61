#!/usr/bin/env bash
# Runs every test: the native build with its sanitizer builds, the fuzzers
# for a short while each, the preview page (WebAssembly against the native
# module, and in a headless browser), both Windows DLLs under Wine, then the
# release archive. Installs what is missing first. On a machine that cannot run 32-bit code the 32-bit DLL is
# still built and inspected, its Wine tests are reported as skipped, and the
# last line says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

# One throwaway Wine prefix per run, shared by both Windows presets; the
# first Wine test creates it. The user's own ~/.wine is never used.
rm -rf build/wineprefix
trap 'scripts/wine.sh stop; rm -rf build/wineprefix' EXIT
export WINEDEBUG=-all WINEPREFIX="$PWD/build/wineprefix"

# The fuzzers run 25 s each here; scripts/fuzz.sh runs them longer.
export MAROVANE_FUZZ_SECONDS=25

notes=()
for preset in linux linux-sanitize linux-tsan fuzz web windows-x86 windows-x64; do
  echo "== $preset" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  log=build/$preset/ctest.log
  ctest --preset "$preset" 2>&1 | tee "$log"
  count=$(grep -c '\*\*\*Skipped' "$log" || true)
  if ((count > 0)) && [[ $preset == windows-* ]]; then
    bits=$([[ $preset == windows-x86 ]] && echo 32 || echo 64)
    why=$(scripts/wine.sh can "$bits" 2>&1 || true)
    notes+=("the $count Wine tests of the $bits-bit DLL ($preset): ${why:-see $log}")
  elif ((count > 0)); then
    why=$(ctest --preset "$preset" -R '^web_page$' -V 2>&1 | sed -n 's/^[0-9]*: skipped: //p' | head -1)
    notes+=("the preview page's browser test ($preset): ${why:-see $log}")
  fi
done

# The release as authors download it: whole, and the same bytes when built
# again from the same commit.
echo "== release" >&2
tests/release_test.sh

if ((${#notes[@]})); then
  printf -v joined '%s; ' "${notes[@]}"
  echo "All tests passed, but some were not executed: ${joined%; }."
fi
