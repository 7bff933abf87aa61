#!/usr/bin/env bash
# Runs every test: the native build with its sanitizer builds, the fuzzers
# for a short while each, the preview page (WebAssembly against the native
# module, and in a headless browser), both Windows DLLs under Wine, then the
# release archive. Installs what is missing first.
#
# The 32-bit DLL's build and tests run beside the rest, as where this machine
# runs 32-bit code only by emulation they are slow rather than busy: there a
# smoke set of its Wine tests runs (scripts/wine.sh), the others are reported
# as skipped, and the last line names them. Where 32-bit code cannot run at
# all, all of them are, and it says why.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

# One throwaway Wine prefix per run, shared by both Windows presets (one after
# the other); the first Wine test creates it. The user's own ~/.wine is never
# used.
export WINEDEBUG=-all WINEPREFIX="$PWD/build/wineprefix"
# A server an interrupted earlier run left goes before its prefix does.
scripts/wine.sh stop
rm -rf build/wineprefix

# Every preset runs in a process group of its own, so that the way out, for
# whatever reason (a failure, Ctrl-C, a TERM), ends each one whole: its build,
# its ctest and the programs they run under Wine, which would otherwise go on
# driving Wine against a prefix being removed. Then the Wine server stops and
# the prefix goes. Every step of the clean-up runs whatever the one before did.
groups=()
# Starts "$@" in the background in a group of its own; its id in $started.
# Such a group is not the terminal's: it reads nothing from it.
start_group() {
  set -m
  "$@" </dev/null &
  started=$!
  set +m
  groups+=("$started")
}
# Waits for the group started as $1 and returns its status.
wait_group() {
  local status=0
  wait "$1" || status=$?
  local kept=() g
  for g in "${groups[@]}"; do [[ $g == "$1" ]] || kept+=("$g"); done
  groups=(${kept[@]+"${kept[@]}"})
  return "$status"
}
cleanup() {
  set +e
  local g
  for g in ${groups[@]+"${groups[@]}"}; do kill -TERM -- "-$g" 2>/dev/null; done
  for g in ${groups[@]+"${groups[@]}"}; do wait "$g" 2>/dev/null; done
  scripts/wine.sh stop
  rm -rf build/wineprefix
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The fuzzers run 25 s each here; scripts/fuzz.sh runs them longer.
export MAROVANE_FUZZ_SECONDS=25

# Builds and tests one preset; its test log is build/PRESET/ctest.log.
run_preset() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" 2>&1 | tee "build/$preset/ctest.log"
}

notes=()
# Adds to the last line what a preset's skipped tests were, and why.
note_skips() {
  local preset=$1 log=build/$1/ctest.log count why
  count=$(grep -c '\*\*\*Skipped' "$log" || true)
  ((count > 0)) || return 0
  if [[ $preset == windows-* ]]; then
    local bits
    bits=$([[ $preset == windows-x86 ]] && echo 32 || echo 64)
    why=$(scripts/wine.sh can "$bits" 2>&1 || true)
    notes+=("the $count Wine tests of the $bits-bit DLL ($preset): ${why:-see $log}")
  else
    # The tests' own words, which CTest keeps in full.
    why=$(grep -h -m1 -o 'skipped: .*' "build/$preset/Testing/Temporary/LastTest.log" 2>/dev/null |
          sed 's/^skipped: //' || true)
    notes+=("$count test(s) of $preset: ${why:-see $log}")
  fi
}

# Runs a preset in the foreground, in a group of its own.
run_preset_here() {
  start_group run_preset "$1"
  wait_group "$started"
}

echo "== windows-x86 (beside the rest; its output follows at the end)" >&2
mkdir -p build/windows-x86
start_group run_preset windows-x86 >build/windows-x86/run.log 2>&1
x86=$started

# The page's tests compare it with the linux build: linux goes first.
for preset in linux linux-sanitize linux-tsan fuzz web; do
  echo "== $preset" >&2
  run_preset_here "$preset"
  note_skips "$preset"
done

echo "== windows-x86" >&2
status=0
wait_group "$x86" || status=$?
cat build/windows-x86/run.log
((status == 0)) || { echo "test.sh: the windows-x86 build or tests failed (exit $status)" >&2; exit "$status"; }
note_skips windows-x86

echo "== windows-x64" >&2
run_preset_here windows-x64
note_skips windows-x64

# The release as authors download it: whole, and the same bytes when built
# again from the same commit.
echo "== release" >&2
tests/release_test.sh

if ((${#notes[@]})); then
  printf -v joined '%s; ' "${notes[@]}"
  echo "All tests passed, but some were not executed: ${joined%; }."
fi
