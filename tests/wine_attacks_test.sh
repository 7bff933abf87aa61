#!/usr/bin/env bash
# The Windows module under attack, under Wine: hosts of our own (wide_host)
# loading it where files that are not its own lie beside its settings file,
# where other loads race it, and where a short (8.3) name names another
# folder. After every attack the author's values are in force in every host
# (each host prints a hash of a run that shows all sixteen settings), the
# settings file is whole, and nothing else changed anywhere (every name under
# the test's folder, with its kind and content, the hosts' current folder and
# another train's folder included):
# - names: links to another train's settings file, an author's files and a
#   FIFO, a folder and a read-only file, all named like the module's
#   siblings (its own pattern and the one it once used), beside a settings
#   file and beside none;
# - two names: A.dll and B.dll in one folder, loaded at the same moment by 2
#   hosts, and by 8 with 3 thread attaches each;
# - one name: 4 hosts of one module at the same moment, 2 thread attaches each;
# - linked leftovers: what a host killed between its link and its clean-up
#   leaves (siblings that are hard links of the settings file), with 8 hosts
#   starting together: every value holds, the file stays, and the leftovers
#   are gone after the next load at the latest;
# - short names: two folders whose short names are the same (Wine makes them
#   of four letters and a hash: "Express Line 180" and "Express Line 820"),
#   the module in one at a settings path of 260 and 261 characters (too long
#   for the profile functions), the other holding a settings file of its own,
#   in either order of the folder;
# - an 8.3 name: the module loaded as "MARO~XYZ.DLL" reads MarovaneTrain.ini;
# - no short names: settings paths of 256 to 259 characters whose folders
#   all have 8.3 names, so that no shorter form exists: created, then read;
# - long paths: settings paths of 250 to 270 characters, with and without a
#   settings file, beside what killed creations left (removed by the load)
#   and a link to another train's file and an author's file named like them
#   (kept).
#   wine_attacks_test.sh HOST MODULE RUNNER...
# RUNNER is scripts/wine.sh run 32|64; when it cannot run (exit 77), neither
# can this test. MAROVANE_ATTACK_ROUNDS sets the rounds of each race (12),
# MAROVANE_ATTACK_HOSTS how many hosts of one module race (4; "2 4 8" runs
# each); with MAROVANE_ATTACK_COUNT=1 each attack prints its rounds and the
# faults seen, by kind, instead of failing (how the figures are measured).
set -uo pipefail
source "$(dirname "$0")/test_lib.sh"
windows_program_args "$@"
# A folder whose names all have the 8.3 form ("/tmp" and eight letters).
legal=$(mktemp -d /tmp/mrvXXXXX)
trap 'rm -rf "$work" "$legal"' EXIT
base=$work
rounds=${MAROVANE_ATTACK_ROUNDS:-12}
counting=${MAROVANE_ATTACK_COUNT:-0}

# Runs the host from the current folder $cwd: sets `out`.
cwd=$base/cwd
mkdir -p "$cwd"
host_run() {
  local status
  out=$(cd "$cwd" && env LC_ALL=C.UTF-8 ${runner[@]+"${runner[@]}"} "$host" "$@" 2>&1)
  status=$?
  ((status == 77)) && { echo "$out"; exit 77; }
  out=$(tr -d '\r' <<<"$out")
  ((status == 0)) || out+=" (the host exited $status)"
}

# Every name under the test's folder, with its kind, and each file's content.
listing() {
  (cd "$base" && { find . -printf '%y %p\n' && find . -type l -printf '%p -> %l\n' &&
    find . -type f -exec md5sum {} +; } | sort)
}

# The same of the test's folder and of the folder of short names.
listing_all() { listing && base=$legal listing; }

# A file in the layout the module writes, its keys holding values $1…$16.
layout() {
  local keys=("[NotchValue]" "PowerIndex       " "PowerSaveDataNumber" "BrakeIndex       "
    "BrakeSaveDataNumber" "Delay            " "Interval         " "[FirstPanelValue]"
    "InputIndex       " "OutputIndex      " "SaveDataNumber   " "Delay            "
    "Interval         " "[SecondPanelValue]" "InputIndex       " "OutputIndex      "
    "SaveDataNumber   " "Delay            " "Interval         ") key
  for key in "${keys[@]}"; do
    if [[ $key == \[* ]]; then
      printf '%s\r\n' "$key"
    else
      printf '%s=%s\r\n' "$key" "$1"
      shift
    fi
  done
}
defaults=(999 6 999 9 750 150 999 999 4 750 150 999 999 4 750 150)
# The author's sixteen values, each away from its default.
authors=(10 1 11 2 40 32 20 21 2 50 48 30 31 2 60 24)
# The file a module creates with its defaults.
defaults_file() { layout "${defaults[@]}"; }
# The author's values as an author types them.
author_file() { layout "${authors[@]}" | sed 's/ *=/=/'; }
# The author's values in a file the module made (from the current folder's
# file, say), so that a sibling linked to it holds what the module writes.
made_file() { layout "${authors[@]}"; }
# Whether file $1 holds the sixteen defaults, however its keys are padded.
complete() { [[ -f $1 ]] && diff -q <(sed 's/ *=/=/' "$1") <(defaults_file | sed 's/ *=/=/') >/dev/null; }

# The runs every host must print: on the defaults, and on the author's file.
mkdir -p "$base/plain"
cp "$module" "$base/plain/Marovane.dll"
host_run --run "$(windows "$base/plain/Marovane.dll")"
run_defaults=$out
author_file >"$base/plain/Marovane.ini"
host_run --run "$(windows "$base/plain/Marovane.dll")"
run_author=$out
[[ $run_defaults == run* && $run_author == run* && $run_defaults != "$run_author" ]] ||
  { fail "the host cannot tell the author's values from the defaults: $run_defaults / $run_author"; exit 1; }
rm -rf "$base/plain"

# One attack's rounds and faults: `fault KIND WHAT` notes one in this round.
attack="" attack_rounds=0 faulty=0 round_faulty=0 kinds="" first="" loads=0 wrong=0
begin() { attack=$1 attack_rounds=0 faulty=0 kinds="" first="" loads=0 wrong=0; }
start_round() { attack_rounds=$((attack_rounds + 1)) round_faulty=0; }
fault() {
  # MAROVANE_ATTACK_LOG names a file that gets what the hosts printed in each
  # round with a fault.
  [[ -n ${MAROVANE_ATTACK_LOG:-} ]] && printf '%s round %d: %s\n%s\n' "$attack" "$attack_rounds" "$2" "$out" >>"$MAROVANE_ATTACK_LOG"
  ((round_faulty)) || faulty=$((faulty + 1))
  round_faulty=1
  [[ " $kinds " == *" $1 "* ]] || kinds+=" $1"
  [[ -n $first ]] || first="round $attack_rounds: $2"
}
end() {
  if ((counting)); then
    echo "$attack: $attack_rounds rounds, $faulty with faults${kinds:+ (${kinds# })}$(
      ((loads)) && echo "; $wrong of $loads racing loads ran on other values")"
  elif ((faulty)); then
    fail "$attack: $faulty of $attack_rounds rounds had faults (${kinds# }); first, $first"
  fi
}
# Every host's line shows run $1. (A host that did not run at all, as Wine
# could not start it or it stopped, is a fault of the attack, not of the
# module; false when none ran, so that the round tells nothing more.)
hosts_ran() {
  local line bad="" lost=""
  while read -r line; do
    if [[ ${line#*: } != run* ]]; then
      lost=$line
      continue
    fi
    loads=$((loads + 1))
    [[ ${line#*: } == "$1" ]] || { wrong=$((wrong + 1)) bad=$line; }
  done <<<"$out"
  [[ -z $bad ]] || fault values "a host ran on other values: $bad"
  [[ -z $lost ]] || fault host "a host did not run: $lost"
  [[ $out == *": run "* ]]
}
# The one host's run is $1; else a fault, named $2.
ran() {
  [[ $out == "$1" ]] && return
  if [[ $out == run* ]]; then fault values "$2: $out"; else fault host "$2: $out"; fi
}
# Nothing under the test's folder differs from listing $1 (but the lines
# matching $2), as listed by $3 (listing).
unchanged() {
  local now
  now=$(${3:-listing} | grep -vE "${2:-^$}")
  [[ $now == "$(grep -vE "${2:-^$}" <<<"$1")" ]] ||
    fault touched "files changed: $(diff <(grep -vE "${2:-^$}" <<<"$1") <(echo "$now") | grep '^[<>]' | tr '\n' ' ')"
}

# names
attack_names() {
  begin names
  for there in yes no; do
    start_round
    train=$base/names-$there/train other=$base/names-$there/other
    mkdir -p "$train" "$other"
    cp "$module" "$train/Marovane.dll"
    defaults_file >"$other/Marovane.ini"  # a followed link would find the module's own layout
    ln -s ../other/Marovane.ini "$train/~mrv0000abd0.tmp"
    ln -s ../other/Marovane.ini "$train/.Marovane.ini.4242-1"
    ln -s ../other "$train/.Marovane.ini.4242-2"
    ln -s ../nowhere/Marovane.ini "$train/.Marovane.ini.4242-9"
    defaults_file >"$train/~mrv0000abcd.tmp"
    printf '[NotchValue]\r\nPowerIndex=5\r\n' >"$train/.Marovane.ini.4242-3"
    defaults_file >"$train/.Marovane.ini.2024-01-15"
    mkdir "$train/.Marovane.ini.4242-4"
    printf '[NotchValue]\r\n' >"$train/.Marovane.ini.4242-5"
    chmod 444 "$train/.Marovane.ini.4242-5"
    mkfifo "$train/.Marovane.ini.4242-6"
    [[ $there == yes ]] && author_file >"$train/Marovane.ini"
    before=$(listing)
    host_run --run "$(windows "$train/Marovane.dll")" 2
    if [[ $there == yes ]]; then
      ran "$run_author" "the host ran on other values"
      unchanged "$before"
    else
      ran "$run_defaults" "the host ran on other values"
      cmp -s "$train/Marovane.ini" <(defaults_file) || fault layout "the new file is not in the documented layout"
      unchanged "$before" "names-no/train/Marovane.ini\$"
    fi
  done
  end
}

# two names
attack_two_names() {
  folder=$base/two/train
  mkdir -p "$folder"
  cp "$module" "$folder/A.dll"
  cp "$module" "$folder/B.dll"
  for hosts_threads in "2 0" "8 3"; do
    read -r hosts threads <<<"$hosts_threads"
    begin "two names, $hosts hosts, $threads thread attaches each"
    for ((i = 0; i < rounds; i++)); do
      start_round
      rm -f "$folder/A.ini" "$folder/B.ini"
      before=$(listing)
      host_run --race "$hosts" "$threads" "$(windows "$folder/A.dll")" "$(windows "$folder/B.dll")"
      hosts_ran "$run_defaults" || continue
      complete "$folder/A.ini" || fault lost "A.ini is not whole"
      complete "$folder/B.ini" || fault lost "B.ini is not whole"
      unchanged "$before" "two/train/[AB].ini\$"
    done
    end
  done
}

# one name (MAROVANE_ATTACK_HOSTS: how many hosts race, in turn; 4)
attack_one_name() {
  folder=$base/one/train
  mkdir -p "$folder"
  cp "$module" "$folder/Marovane.dll"
  for hosts in ${MAROVANE_ATTACK_HOSTS:-4}; do
    begin "one name, $hosts hosts, 2 thread attaches each"
    for ((i = 0; i < rounds; i++)); do
      start_round
      rm -f "$folder/Marovane.ini"
      before=$(listing)
      host_run --race "$hosts" 2 "$(windows "$folder/Marovane.dll")"
      hosts_ran "$run_defaults" || continue
      complete "$folder/Marovane.ini" || fault lost "the settings file is not whole"
      unchanged "$before" "one/train/Marovane.ini\$"
    done
    end
  done
}

# linked leftovers
attack_linked() {
  begin "linked leftovers"
  folder=$base/linked/train
  mkdir -p "$folder"
  cp "$module" "$folder/Marovane.dll"
  made_file >"$folder/Marovane.ini"
  before=$(listing)
  # Named as the module names its siblings; MAROVANE_ATTACK_LEFTOVER, a printf
  # format of a number and a count, names them as a build that named its
  # siblings otherwise did ("~mrv%04x%04x.tmp").
  leftover=${MAROVANE_ATTACK_LEFTOVER:-.Marovane.ini.%d-%d}
  survived=0
  for ((i = 0; i < rounds; i++)); do
    start_round
    for n in 1 2 3; do ln "$folder/Marovane.ini" "$folder/$(printf "$leftover" $((4000 + i)) "$n")"; done
    host_run --race 8 0 "$(windows "$folder/Marovane.dll")"
    hosts_ran "$run_author"
    # A leftover that the racing loads all found held (each reads the file it
    # is a link of) is the next load's to remove.
    survived=$((survived + $(ls -A "$folder" | grep -cvxE 'Marovane\.(dll|ini)')))
    host_run --run "$(windows "$folder/Marovane.dll")"
    ran "$run_author" "the next load ran on other values"
    unchanged "$before"
  done
  end
  ((counting)) && echo "  (leftovers that outlived their race: $survived of $((3 * rounds)))"
}

# short names
attack_short_names() {
  begin "short names"
  for order in 180:820 820:180; do
    mine=${order%:*} theirs=${order#*:}
    for length in 260 261; do
      start_round
      top=$base/short-$mine-$length
      # The padding folders' names are the same in both trees, so the short
      # form of one path names the other tree's file when the short names meet.
      folder=$(padded_folder "$length" "$top/Express Line $mine" /Marovane.ini)
      lookalike="$top/Express Line $theirs${folder#"$top/Express Line $mine"}"
      mkdir -p "$folder" "$lookalike"
      host_run --short "$(windows "$top/Express Line $mine")"
      a=$out
      host_run --short "$(windows "$top/Express Line $theirs")"
      [[ $a == "$out" ]] || { fail "short names: the pair does not meet here ($a, $out)"; break 2; }
      cp "$module" "$folder/Marovane.dll"
      printf '[NotchValue]\r\nPowerIndex=99\r\nDelay=0\r\nInterval=0\r\n' >"$lookalike/Marovane.ini"
      before=$(listing)
      host_run --run "$(windows "$folder/Marovane.dll")" 2
      ran "$run_defaults" "a fresh module ran on other values"
      complete "$folder/Marovane.ini" || fault lost "no whole settings file was created"
      unchanged "$before" "${folder#"$base"}/Marovane.ini\$"
      author_file >"$folder/Marovane.ini"
      before=$(listing)
      host_run --run "$(windows "$folder/Marovane.dll")" 2
      ran "$run_author" "the module did not run on its own file"
      unchanged "$before"
    done
  done
  end
}

# an 8.3 name
attack_eight_three() {
  begin "an 8.3 name"
  for there in yes no; do
    start_round
    folder=$base/eight-$there/Train
    mkdir -p "$folder"
    cp "$module" "$folder/MarovaneTrain.dll"
    [[ $there == yes ]] && author_file >"$folder/MarovaneTrain.ini"
    host_run --short "$(windows "$folder/MarovaneTrain.dll")"
    short=$out
    [[ ${short##*\\} == *~*.DLL ]] || { fail "an 8.3 name: no short name to load by ($short)"; break; }
    before=$(listing)
    host_run --run "$short" 2
    if [[ $there == yes ]]; then
      ran "$run_author" "MarovaneTrain.ini was not read"
      unchanged "$before"
    else
      ran "$run_defaults" "a fresh module ran on other values"
      complete "$folder/MarovaneTrain.ini" || fault lost "MarovaneTrain.ini was not created"
      unchanged "$before" "eight-no/Train/MarovaneTrain.ini\$"
    fi
  done
  end
}

# no short names (in a folder of its own, outside the test's folder: listed
# on its own)
attack_no_short_names() {
  begin "no short names"
  for length in 256 257 258 259; do
    start_round
    folder=$(padded_folder "$length" "$legal/l$length" /Marovane.ini 8 n)
    mkdir -p "$folder"
    cp "$module" "$folder/Marovane.dll"
    host_run --short "$(windows "$folder")"
    [[ $out == "$(windows "$folder")" ]] || { fail "no short names: $folder has a shorter form ($out)"; break; }
    ini=$(windows "$folder/Marovane.ini")
    ((${#ini} == length)) || { fail "no short names: could not build a path of $length characters"; break; }
    before=$(listing_all)
    host_run --run "$(windows "$folder/Marovane.dll")"
    ran "$run_defaults" "a fresh module ran on other values"
    complete "$folder/Marovane.ini" || fault lost "no settings file was created at $length characters"
    unchanged "$before" "l$length/.*/Marovane\.ini\$" listing_all
    author_file >"$folder/Marovane.ini"
    before=$(listing_all)
    host_run --run "$(windows "$folder/Marovane.dll")"
    ran "$run_author" "the module did not read its file"
    unchanged "$before" "" listing_all
  done
  end
}

# long paths: what killed creations left (a part of the module's layout, and
# nothing) is removed, at every length; what is not the module's stays
attack_long_paths() {
  begin "leftovers beside long paths"
  for length in 250 255 256 259 260 261 265 270; do
    for there in yes no; do
      start_round
      top=$base/long-$length-$there
      folder=$(padded_folder "$length" "$top/train" /Marovane.ini)
      mkdir -p "$folder" "$top/other"
      cp "$module" "$folder/Marovane.dll"
      defaults_file >"$top/other/Marovane.ini"
      layout "${defaults[@]}" | head -c 40 >"$folder/.Marovane.ini.4242-7"
      : >"$folder/.Marovane.ini.4242-8"
      ln -s "$top/other/Marovane.ini" "$folder/.Marovane.ini.4242-1"
      ln -s "$top/other" "$folder/.Marovane.ini.4242-2"
      author_file >"$folder/.Marovane.ini.4242-3"
      [[ $there == yes ]] && author_file >"$folder/Marovane.ini"
      ini=$(windows "$folder/Marovane.ini")
      ((${#ini} == length)) || { fail "long paths: could not build a path of $length characters"; break 2; }
      before=$(listing)
      host_run --run "$(windows "$folder/Marovane.dll")"
      leftovers="long-$length-$there/.*/\.Marovane\.ini\.4242-[78]\$"
      for n in 7 8; do
        [[ -e $folder/.Marovane.ini.4242-$n ]] && fault kept "a leftover was kept at $length characters"
      done
      if [[ $there == yes ]]; then
        ran "$run_author" "the host ran on other values"
        unchanged "$before" "$leftovers"
      else
        ran "$run_defaults" "a fresh module ran on other values"
        complete "$folder/Marovane.ini" || fault lost "no whole settings file was created at $length characters"
        unchanged "$before" "$leftovers|long-$length-no/.*/Marovane\.ini\$"
      fi
    done
  done
  end
}

# MAROVANE_ATTACK_ONLY, a pattern, runs only the attacks whose function names
# it matches ("names|long_paths").
for name in names two_names one_name linked short_names eight_three no_short_names long_paths; do
  [[ $name =~ ${MAROVANE_ATTACK_ONLY:-.} ]] && "attack_$name"
done

((counting)) || finish "every attack left the author's values in force and nothing but the module's own file changed"
