#!/usr/bin/env bash
# The Windows module in the folders authors use: names the ANSI code page
# cannot spell or spells by "best fit" as another folder's name, a folder
# with a trailing dot loaded through "\\?\", CJK names (one under code page
# 932, whose encoding of 表 ends in the byte of "\"), and paths of 200 to 300
# characters with short and long module names. Each folder, loaded by a host
# of wide names from a current folder of its own:
# - without a settings file: the file is created beside the module, with the
#   same bytes everywhere, and nothing else appears anywhere (the current
#   folder and a look-alike folder included);
# - with one: that file is read (and not the look-alike's), also after
#   threads attach, and still nothing else appears.
#   module_folders_test.sh HOST MODULE RUNNER...
# Wine takes the names from the command line in the locale's encoding, and
# its ANSI code page from the locale: C.UTF-8 unless a case names another.
# RUNNER is scripts/wine.sh run 32|64; when it cannot run (exit 77), neither
# can this test.
set -uo pipefail
source "$(dirname "$0")/test_lib.sh"
windows_program_args "$@"
base=$work

reference=""
# check CASE FOLDER NAME FORM [LOOKALIKE] [LOCALE]
check() {
  local case=$1 folder=$2 name=$3 form=$4 lookalike=${5:-} locale=${6:-}
  local ini="$folder/${name%.dll}.ini" cwd="$base/$case.cwd"
  mkdir -p "$folder" "$cwd" || { fail "$case: cannot make the folder"; return; }
  cp "$module" "$folder/$name"
  if [[ -n $lookalike ]]; then
    mkdir -p "$lookalike"
    printf '[NotchValue]\r\nPowerIndex=99\r\nDelay=0\r\nInterval=0\r\n' > "$lookalike/${name%.dll}.ini"
  fi
  local path
  path=$(windows "$folder/$name")
  [[ $form == literal ]] && path="\\\\?\\$path"
  # Every name under the base folder but this case's settings file.
  listing() { (cd "$base" && find . | sort | grep -vxF "./${ini#"$base"/}"); }
  local before
  before=$(listing)

  # Runs the host from the current folder of this case: sets `out`.
  run() {
    local status
    out=$(cd "$cwd" && env LC_ALL="${locale:-C.UTF-8}" ${runner[@]+"${runner[@]}"} "$host" "$path" "$@" 2>&1)
    status=$?
    ((status == 77)) && { echo "$out"; exit 77; }
    # (bash, which the runner is, warns of a locale it does not have)
    out=$(tr -d '\r' <<<"$out" | grep -v 'setlocale: LC_ALL: cannot change locale')
    ((status == 0)) || fail "$case: the host exited $status: $out"
  }

  local out
  run
  [[ $out == "no slot written" ]] || fail "$case: a fresh module wrote slots: $out"
  if [[ ! -f $ini ]]; then
    fail "$case: no settings file was created beside the module"
  elif [[ -z $reference ]]; then
    reference=$base/reference.ini
    cp "$ini" "$reference"
    before+=$'\n./reference.ini'
    before=$(sort <<<"$before")
  elif ! cmp -s "$ini" "$reference"; then
    fail "$case: the new settings file differs from the one made in a plain folder"
  fi
  local after
  after=$(listing)
  [[ $after == "$before" ]] || fail "$case: files appeared elsewhere: $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"

  local slot=$((10 + ${#case} % 80))
  printf '[NotchValue]\r\nPowerIndex=%d\r\nDelay=0\r\nInterval=0\r\n' "$slot" > "$ini"
  run 3
  [[ $out == "slot $slot = 3" ]] || fail "$case: the module did not read its own file (want slot $slot = 3): $out"
  after=$(listing)
  [[ $after == "$before" ]] || fail "$case: files appeared elsewhere on reading: $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
}

check ascii "$base/ascii/Train" Marovane.dll plain
check accented "$base/accented/Szőlő" Marovane.dll plain "$base/accented/Szolo"
check polish "$base/polish/Łódź" Marovane.dll plain "$base/polish/Lódz"
check dot "$base/dot/train." Marovane.dll literal "$base/dot/train"
check cjk "$base/cjk/列車" Marovane.dll plain
check cp932 "$base/cp932/表示" Marovane.dll plain "" ja_JP.UTF-8
for name in M.dll Marovane.dll; do
  for length in 200 248 253 259 260 300; do
    check "long$length-${name%.dll}" "$(padded_folder "$length" "$base/l$length${name%.dll}" "/$name")" "$name" plain
  done
done

# The current folder's file, in a folder named outside the code page, is
# read first and copied into the new file beside the module.
cwd="$base/Łódź 列車 cwd" folder="$base/current/Train"
mkdir -p "$cwd" "$folder"
cp "$module" "$folder/Marovane.dll"
printf '[NotchValue]\r\nPowerIndex=77\r\nDelay=0\r\nInterval=0\r\n' > "$cwd/Marovane.ini"
out=$(cd "$cwd" && env LC_ALL=C.UTF-8 ${runner[@]+"${runner[@]}"} "$host" "$(windows "$folder/Marovane.dll")" 2>&1 | tr -d '\r')
[[ $out == "slot 77 = 3" ]] || fail "current folder: its file was not read (want slot 77 = 3): $out"
grep -q '^PowerIndex *=77' "$folder/Marovane.ini" 2>/dev/null ||
  fail "current folder: its values were not copied into the new file beside the module"

# What a host killed while creating the file left is removed by the next
# load, whether it creates the file or finds it there.
for fileThere in no yes; do
  folder="$base/leftovers-$fileThere"
  mkdir -p "$folder" "$base/leftovers.cwd"
  cp "$module" "$folder/Marovane.dll"
  printf '[NotchValue]\r\n' > "$folder/.Marovane.ini.4242-7"
  [[ $fileThere == yes ]] && printf '[NotchValue]\r\nPowerIndex=5\r\n' > "$folder/Marovane.ini"
  (cd "$base/leftovers.cwd" && env LC_ALL=C.UTF-8 ${runner[@]+"${runner[@]}"} "$host" "$(windows "$folder/Marovane.dll")" >/dev/null 2>&1)
  [[ -e "$folder/.Marovane.ini.4242-7" ]] && fail "a killed host's sibling was left (settings file there: $fileThere)"
  [[ -f "$folder/Marovane.ini" ]] || fail "no settings file after a load over a killed host's sibling"
done

finish "the module read and created its own file in every folder, and nothing else"
