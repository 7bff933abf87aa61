#!/usr/bin/env bash
# Message tables that break a rule do not build: refused_tables.cpp with each
# fault, compiled with the build's compiler, must fail with the fault's name;
# the real tables, through the same file, must compile.
#   refused_test.sh CXX SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/../test_lib.sh"
cxx=$1 src=$2
flags=(-std=c++20 -fsyntax-only -I"$src")
# As the library's own build: clang counts the tables' checking steps tightly.
"$cxx" --version | grep -q clang && flags+=(-fconstexpr-steps=50000000)
cases=(
  "0 "
  "1 MessageMissingRepeatedOrOutOfOrder"
  "2 MessageMissingRepeatedOrOutOfOrder"
  "3 MessageMissingRepeatedOrOutOfOrder"
  "4 MessageMissingRepeatedOrOutOfOrder"
  "5 TableHasMessagesEnglishLacks"
  "6 PlaceholdersDifferFromEnglish"
  "7 PlaceholdersDifferFromEnglish"
  "8 BraceOpensNoPlaceholder"
  "9 TextIsEmpty"
  "10 NameGivenTwiceInEnglish"
  "11 NameNotLowerCaseWordsWithDots"
  "12 ThereIsNoMessageOfThisName"
)
for c in "${cases[@]}"; do
  fault=${c%% *} want=${c#* }
  "$cxx" "${flags[@]}" -DFAULT="$fault" "$src/tests/lang/refused_tables.cpp" >"$work/out" 2>&1
  status=$?
  if [[ -z $want ]]; then
    ((status == 0)) || { fail "the real tables (FAULT 0) do not compile:"; head -20 "$work/out"; }
  elif ((status == 0)); then
    fail "FAULT $fault built, though it should fail with $want"
  elif ! grep -q -- "$want" "$work/out"; then
    fail "FAULT $fault failed, but not with $want:"
    head -20 "$work/out"
  fi
done
finish "each of $((${#cases[@]} - 1)) broken tables fails to build, naming its fault; the real ones build"
