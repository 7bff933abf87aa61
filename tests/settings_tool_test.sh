#!/usr/bin/env bash
# marovane-settings as an author meets it, in a throwaway vehicle folder and
# with bare file names (which the Windows profile functions would look up in
# the Windows folder, were they not made absolute first): what it reads, and
# that every failure says what to do and exits non-zero.
#   settings_tool_test.sh TOOL MODULE [RUNNER...]
# RUNNER (scripts/wine.sh run 32|64) runs a tool built for Windows; when it
# cannot (exit 77), neither can this test.
set -uo pipefail
tool=$1 module=$2
shift 2
runner=("$@")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 2
moduleName=$(basename "$module")
cp "$module" "$moduleName"
printf '[NotchValue]\r\nPowerIndex=33\r\nDelay=100\r\nInterval=50\r\n' > "${moduleName%.*}.ini"
printf '[NotchValue]\r\nPowerIndx=33\r\n' > typo.ini
printf 'kept\r\n' > existing.ini

# A vehicle folder named in more than ASCII (and in more than the Windows
# ANSI code page), named to the tool as UTF-8; Wine takes the command line
# in the locale's encoding.
export LC_ALL=C.UTF-8
mkdir 'Szőlő 列車'
cp "$moduleName" 'Szőlő 列車/'
printf '[NotchValue]\r\nPowerIndex=34\r\nPowerIndx=1\r\n' > "Szőlő 列車/${moduleName%.*}.ini"

failed=0
# run EXIT PATTERN COMMAND...: the tool's output (stdout and stderr) must
# match PATTERN (an extended regular expression; empty: no output at all).
run() {
  local want=$1 pattern=$2
  shift 2
  local out status
  out=$(${runner[@]+"${runner[@]}"} "$tool" "$@" 2>&1)
  status=$?
  ((status == 77)) && { echo "$out"; exit 77; }
  out=$(tr -d '\r' <<<"$out")
  if ((status != want)) || { [[ -z $pattern ]] && [[ -n $out ]]; } ||
     { [[ -n $pattern ]] && ! grep -qE -- "$pattern" <<<"$out"; }; then
    echo "FAILED: marovane-settings $* exited $status (want $want), printed:"
    echo "$out"
    echo "  (wanted: ${pattern:-nothing})"
    failed=$((failed + 1))
  fi
}

# What it reads, by bare names in the vehicle folder.
run 0 "NotchValue/PowerIndex = 33    \(${moduleName%.*}.ini:2\)" report "$moduleName"
run 0 "power notch: on, power handle -> slot 33: 0.1-0.15 s late, updates every 50 ms" report .
run 0 "^NotchValue/PowerIndex = 33$" dump "${moduleName%.*}.ini"
run 0 "" check "${moduleName%.*}.ini"
run 0 "" check "$moduleName"
run 2 "" check --quiet typo.ini
run 0 "NotchValue/PowerIndex = 34    \(Szőlő 列車.${moduleName%.*}.ini:2\)" report 'Szőlő 列車'
run 2 "^Szőlő 列車.${moduleName%.*}.ini:3: error: unknown key 'PowerIndx'" check 'Szőlő 列車'
run 0 "" write new.ini
[[ -f new.ini ]] || { echo "FAILED: write new.ini created no new.ini in the current folder"; failed=$((failed + 1)); }
run 0 "^NotchValue/Delay = 750$" dump new.ini

# Failures: what went wrong and what to do, and exit 2.
run 2 "missing.ini does not exist; .*marovane-settings write" dump missing.ini
run 2 "missing.ini does not exist" check missing.ini
run 2 "Missing.dll: no such module; check the path" report Missing.dll
run 2 "typo.txt is not a vehicle folder, a module \(.dll\) or a settings file \(.ini\)" check typo.txt
run 2 "holds no Marovane.dll or Marovane.ini.*give the path of the module" report "$(mktemp -d -p .)"
run 2 "existing.ini exists, and write never replaces a file; pass --force" write existing.ini
grep -q kept existing.ini || { echo "FAILED: write replaced existing.ini without --force"; failed=$((failed + 1)); }
run 0 "" write --force existing.ini
run 0 "^NotchValue/PowerIndex = 999$" dump existing.ini
run 2 "cannot write nowhere/x.ini: its folder does not exist" write nowhere/x.ini
run 2 "usage: marovane-settings check" check
run 2 "usage: marovane-settings check" frobnicate

((failed == 0)) && echo "marovane-settings behaved in every case"
((failed == 0))
