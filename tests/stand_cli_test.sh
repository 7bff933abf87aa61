#!/usr/bin/env bash
# The stand as an author meets it: malformed scenario lines, each of which
# must give "file:line:" and a message and exit 2, never a crash; numbers as
# its README writes them; a failed expectation that still leaves a complete
# trace and a picture; a run's folder removed on every way out; a module of
# the wrong kind named as such; and all of it in Japanese too, with --lang
# ja or in a Japanese locale. The rest runs in English, whatever the
# language of this machine.
#   stand_cli_test.sh STAND MODULE [RUNNER...]
# RUNNER (scripts/wine.sh run 32|64) runs a stand built for Windows; when it
# cannot (exit 77), neither can this test.
set -uo pipefail
stand=$1 module=$2
shift 2
runner=("$@")
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failed=0

# stand ARGS...: sets $out and $status; a stand that cannot run skips the test.
# (A runner that is a shell script says, where a locale asked for is not
# installed, that the shell cannot use it: not the stand's words.)
launch=()  # what runs the runner: env LC_ALL=..., for a locale
stand() {
  out=$(${launch[@]+"${launch[@]}"} ${runner[@]+"${runner[@]}"} "$stand" "$@" 2>&1)
  status=$?
  ((status == 77)) && { echo "$out"; exit 77; }
  out=$(tr -d '\r' <<<"$out" | grep -v ': warning: setlocale: LC_ALL: cannot change locale')
}
fail() {
  echo "FAILED: $1"
  echo "$out" | head -5
  failed=$((failed + 1))
}

# Malformed lines: the line number and what is wrong, exit 2, and no run
# folder left behind.
while IFS='|' read -r line message; do
  [[ -z $line ]] && continue
  printf 'call Initialize 0\n%b\nframes 0 100 16\n' "$line" > bad.txt
  stand --dir "$work/run" "$module" bad.txt
  if ((status != 2)) || ! grep -qE "^stand: .*bad\.txt:2: .*$message" <<<"$out"; then
    fail "\"$line\" gave exit $status (want 2 and \"bad.txt:2: ... $message\")"
  fi
  [[ -e run ]] && { fail "\"$line\" left its run folder behind"; rm -rf run; }
done <<'EOF_TABLE'
on posix|lacks a step
at 5 on posix|lacks a step
at 5|lacks a step
on mars load|unknown system "mars"
at 1 at 2 load|one "at"
frame|lacks the frame's clock time
frame 12x|"12x" is not a 32-bit number
frame 99999999999|is not a 32-bit number
frame 10 20|unexpected "20"
frames 0 100|lacks the step between frames
frames 0 100 0|positive step
at 5 frames 0 100 16|"frames" sets times of its own
panel 300 = 1|slot 300 does not exist
panel -1 = 1|slot -1 does not exist
panel 5 =|lacks the value
panel 5 7|expected "="
panel 5 ramps 1 to|lacks the last value
panel 5 ramps 1 to 2 from 10 to 5|must end after it starts
panel fill|lacks the value to fill with
call|lacks an entry point
call Nope|no entry point named "Nope"
call SetPower|lacks the entry point's argument
call Load 5|unexpected "5"
expect|lacks what to expect
expect slot 5|expected "is"
expect slot 5 is|lacks the value expected
expect command|needs at least one of
expect command speed 3|unknown command field "speed"
expect command power|lacks the field's value
expect file settings holds NotchValue|lacks a key
expect file settings wobbly|unknown file expectation "wobbly"
expect version|lacks the version expected
settings wobble|unknown settings action "wobble"
trace|needs at least one slot
trace 256|slot 256 does not exist
load now|unexpected "now"
dance|unknown step "dance"
settings|no "end"
frames 0 2147483647 1|asks for more than 10000000 frames by this line
frame 2s|"2s" is not a 32-bit number of milliseconds .*; for 2s write 2000
at 1.5s load|"1.5s" is not a 32-bit number of milliseconds .*; for 1.5s write 1500
frame 1\00002|"1<U\+0000>2" is not a 32-bit number
EOF_TABLE

# Limits and inputs that once ran away: each refused or run in bounded time
# and memory (natively under ulimit -v: 1 GB; Wine and the sanitizers
# reserve more address space than that by themselves), never a crash.
[[ $module == *.so && -z ${ASAN_OPTIONS:-}${TSAN_OPTIONS:-} ]] && ulimit -v 1000000
# A ramp over the whole 32-bit range ends exactly on its last value.
printf 'panel 1 ramps -2147483648 to 2147483647 from -2147483648 to 2147483647\nframe -2147483648\nexpect slot 1 is -2147483648\nframe 0\nexpect slot 1 is 0\nframe 2147483647\nexpect slot 1 is 2147483647\n' > ramp.txt
stand "$module" ramp.txt
((status == 0)) || fail "a ramp over the whole 32-bit range"
# 10,000 "at T frame T" steps, and 100,000 pending "at" steps.
awk 'BEGIN { for (i = 0; i < 10000; i++) print "at " i " frame " i; print "frame 20000" }' > nested.txt
stand "$module" nested.txt
((status == 0)) || fail "10,000 frames run by \"at\" steps gave exit $status"
awk 'BEGIN { for (i = 0; i < 100000; i++) print "at " i * 16 " call SetPower " i % 5; print "frames 0 1600000 16" }' > many.txt
stand "$module" many.txt
((status == 0)) || fail "100,000 pending \"at\" steps gave exit $status"
# 3,000 clock set-backs still make a picture of bounded size.
{ printf 'settings\n[NotchValue]\nPowerIndex=10\nend\n'; for ((i = 0; i < 3000; i++)); do echo "frames 0 160 16"; done; echo "frames 0 100000000 1000"; } > back.txt
stand --svg back.svg "$module" back.txt
((status == 0)) && (($(wc -c < back.svg) < 1000000)) || fail "3,000 clock set-backs: exit $status, picture of $(wc -c < back.svg 2>/dev/null) bytes"
# "expect file" reads only regular files: a device or a pipe is refused.
if [[ $module == *.so ]]; then
  mkfifo pipe
  for target in /dev/zero "$work/pipe"; do
    printf 'expect file %s bytes\nend\n' "$target" > device.txt
    stand "$module" device.txt
    ((status == 2)) && grep -q "device.txt:1: .*is not a regular file" <<<"$out" || fail "expect file on $target gave exit $status"
  done
  # What is there instead of a file is named, not taken for nothing.
  printf 'expect file %s exists\n' "$work/pipe" > exists.txt
  stand "$module" exists.txt
  ((status == 1)) && grep -q "exists.txt:1: .*pipe should be a file, but it is neither a file nor a directory" <<<"$out" ||
    fail "expect file ... exists on a pipe: exit $status: $out"
fi
# A stop by a signal ends a run with its folder removed, and the stand ends
# by that signal: SIGTERM, Ctrl-C, SIGHUP (the terminal closed), SIGQUIT, and
# SIGPIPE when what the stand says goes to a reader that is gone.
if [[ $module == *.so ]]; then
  mkdir tmp
  echo "frames 0 150000000 16" > long.txt
  for signal in TERM INT HUP QUIT; do
    TMPDIR=$work/tmp "$stand" "$module" long.txt 2>/dev/null &
    pid=$!
    for ((i = 0; i < 100; i++)); do [[ -n $(ls tmp) ]] && break; sleep 0.05; done
    kill -s "$signal" "$pid"
    wait "$pid" 2>/dev/null
    status=$?
    out=""
    ((status > 128)) || fail "SIG$signal: the stand exited $status, not by the signal"
    [[ -z $(ls tmp) ]] || fail "SIG$signal left the run folder $(ls tmp)"
  done
  printf 'frame 10\nframe 0\nframes 0 150000000 16\nframe 0\n' > noisy.txt
  TMPDIR=$work/tmp "$stand" "$module" noisy.txt 2>&1 | head -1 >/dev/null
  status=${PIPESTATUS[0]}
  out=""
  ((status == 141)) || fail "SIGPIPE: the stand exited $status, not by the signal"
  [[ -z $(ls tmp) ]] || fail "SIGPIPE left the run folder $(ls tmp)"
  # A signal is acted on after the step it comes in, whatever the steps:
  # threads, settings files written.
  awk 'BEGIN { print "frame 0"; for (i = 0; i < 1000000; i++) print "thread" }' > threads.txt
  awk 'BEGIN { for (i = 0; i < 300000; i++) printf "settings\n[NotchValue]\nPowerIndex=%d\nend\n", i % 256; print "frame 0" }' > blocks.txt
  for scenario in threads.txt blocks.txt; do
    TMPDIR=$work/tmp "$stand" "$module" "$scenario" 2>/dev/null &
    pid=$!
    sleep 1
    kill -s TERM "$pid"
    for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      fail "SIGTERM during $scenario: the stand still ran 10 s later"
      kill -s KILL "$pid"
    fi
    wait "$pid" 2>/dev/null
    [[ -z $(ls tmp) ]] || { fail "SIGTERM during $scenario left the run folder $(ls tmp)"; rm -rf tmp/*; }
  done
  # A dead stand's folder is removed by the next stand; a kept one, another
  # process's or one that holds what a run never holds is not.
  mkdir -p tmp/marovane-stand-999999999-1/module tmp/marovane-stand-999999999-2/module
  echo "mine" > tmp/marovane-stand-999999999-2/notes.txt
  mkdir -p "tmp/marovane-stand-$$-3/module"
  echo "frame 0" > one.txt
  TMPDIR=$work/tmp "$stand" "$module" one.txt >/dev/null
  [[ ! -e tmp/marovane-stand-999999999-1 ]] || fail "a dead stand's run folder was left"
  [[ -f tmp/marovane-stand-999999999-2/notes.txt && -d tmp/marovane-stand-$$-3 ]] ||
    fail "a folder that is no dead stand's was removed: $(ls tmp)"
  rm -rf tmp/*
  TMPDIR=$work/tmp "$stand" --keep "$module" one.txt >/dev/null 2>&1
  kept=$(ls tmp)
  TMPDIR=$work/tmp "$stand" "$module" one.txt >/dev/null
  [[ -n $kept && -d tmp/$kept ]] || fail "a run kept with --keep was removed by the next stand"
  rm -rf tmp/*
fi

# Two stands given one --dir at once: each runs whole in a folder it made,
# or refuses because the folder exists; neither touches the other's folder.
if [[ $module == *.so ]]; then
  printf 'settings\n[NotchValue]\nPowerIndex=10\nend\nframes 0 16000 16\nexpect file settings exists\n' > same.txt
  wrong=0
  for ((r = 0; r < 20; r++)); do
    "$stand" --dir "$work/same" "$module" same.txt >a.out 2>&1 &
    first=$!
    "$stand" --dir "$work/same" "$module" same.txt >b.out 2>&1
    second=$?
    wait $first
    first=$?
    for run in "$first a.out" "$second b.out"; do
      set -- $run
      { (($1 == 0)) && grep -q "same.txt passed" "$2"; } || { (($1 == 2)) && grep -q "exists already: --dir makes a new folder" "$2"; } ||
        { wrong=$((wrong + 1)); echo "round $r: exit $1: $(head -2 "$2")"; }
    done
    rm -rf same
  done
  ((wrong == 0)) || fail "two stands with one --dir: $wrong runs neither ran whole nor refused, of 40"
fi
# Inputs past every bound: refused with the line that goes past it, in
# bounded memory, and words cut to a readable length; at most 20 unmet
# expectations listed, then a count.
awk 'BEGIN { for (i = 0; i <= 2000000; i++) print "load" }' > steps.txt
stand "$module" steps.txt
((status == 2)) && grep -q "steps.txt:2000001: the scenario has more than 2000000 steps" <<<"$out" ||
  fail "2,000,001 steps gave exit $status"
{ printf 'frame '; head -c 10000000 /dev/zero | tr '\0' 9; echo; } > word.txt
stand "$module" word.txt
((status == 2)) && grep -q '"9999.*\.\.\." is not a 32-bit number' <<<"$out" && ((${#out} < 1000)) ||
  fail "a 10 MB word gave exit $status and ${#out} bytes of message"
{ echo "frame 0"; for ((i = 0; i < 100000; i++)); do echo "expect slot 1 is 5"; done; } > unmet-many.txt
stand "$module" unmet-many.txt
((status == 1)) && (($(wc -l <<<"$out") <= 22)) &&
  grep -q "unmet-many.txt:22: 99980 more unmet expectation(s), from this line on, are not listed" <<<"$out" ||
  fail "100,000 unmet expectations gave exit $status and $(wc -l <<<"$out") lines"
if [[ $module == *.so ]]; then
  printf 'frame 1x\n' > "new
line.txt"
  stand "$module" "new
line.txt"
  ((status == 2)) && [[ $(wc -l <<<"$out") == 1 ]] && grep -q 'new<U+000A>line.txt:1: ' <<<"$out" ||
    fail "a scenario named with a line end: $out"
fi
stand --trace "" "$module" numbers.txt
((status == 2)) && grep -q "^stand: --trace needs a file name" <<<"$out" || fail "--trace \"\" gave: $out"
printf 'frame 0\n' > one.txt
stand --max-frames 2147483648 "$module" one.txt
((status == 0)) || fail "--max-frames 2147483648 gave exit $status: $out"
# A read that fails is no empty file: the stand says why and exits 2.
if [[ $module == *.so ]]; then
  stand "$module" /proc/self/mem
  ((status == 2)) && grep -q "cannot read the scenario /proc/self/mem: " <<<"$out" || fail "/proc/self/mem as a scenario: exit $status: $out"
  printf 'expect file /proc/self/pagemap bytes\nend\n' > pagemap.txt
  stand "$module" pagemap.txt
  ((status == 2)) && grep -q "pagemap.txt:1: " <<<"$out" || fail "expect file /proc/self/pagemap: exit $status: $out"
fi

# A folder is not a scenario.
stand "$module" "$work"
((status == 2)) && grep -q "is not a scenario file but a folder" <<<"$out" || fail "a folder given as the scenario"
# Help is not an error.
stand --help
((status == 0)) && grep -q "^usage: stand" <<<"$out" || fail "--help gave exit $status"

# Numbers are decimal (leading zeros allowed) or 0x...: frames at 8, 10, 16.
printf 'call SetPower 1\nat 8 expect command power 1\nat 10 expect command power 1\nat 16 expect command power 1\nframe 08\nframe 010\nframe 0x10\n' > numbers.txt
stand "$module" numbers.txt
((status == 0)) || fail "08, 010 and 0x10 did not run frames at 8, 10 and 16"

# A failed expectation: exit 1, and still the whole trace and the picture,
# with a column for the slot the channel shows and the failure marked.
printf 'settings\n[NotchValue]\nPowerIndex=10\nend\ncall Initialize 0\nat 100 call SetPower 3\nat 912 expect slot 10 is 4\nframes 0 1000 16\n' > unmet.txt
stand --svg unmet.svg --trace unmet.csv "$module" unmet.txt
if ((status != 1)) || ! grep -q "unmet.txt:7: expectation unmet after the frame at 912: slot 10 is 3, expected 4" <<<"$out"; then
  fail "an unmet expectation gave exit $status"
fi
[[ -f unmet.svg ]] && grep -q 'class="unmet"' unmet.svg || fail "no picture with the failure marked"
[[ -f unmet.csv ]] && head -1 unmet.csv | grep -q ',slot_10' && tail -1 unmet.csv | grep -q '^992,' ||
  fail "the trace is not complete: $(head -1 unmet.csv 2>/dev/null) ... $(tail -1 unmet.csv 2>/dev/null)"

# In Japanese: chosen by --lang, or by the locale (under Wine the Windows
# display language as well), and --lang over the locale. Scenario words,
# file names and numbers stay as written; the trace is the same bytes.
printf 'call Initialize 0\nframe 12x\n' > ja-bad.txt
printf 'frame 0\n' > ja-good.txt
while IFS='|' read -r locale want pattern args; do
  [[ -z $locale ]] && continue
  launch=(env "LC_ALL=$locale")
  stand $args
  launch=()
  if ((status != want)) || ! grep -qE -- "$pattern" <<<"$out"; then
    fail "LC_ALL=$locale stand $args: exit $status (want $want) and no line like: $pattern"
  fi
done <<EOF_TABLE
C.UTF-8|2|^stand: .*ja-bad\.txt:2: 「12x」は、ミリ秒を表す 32 ビットの数ではありません（フレームの時刻。|--lang ja $module ja-bad.txt
ja_JP.UTF-8|2|^stand: .*ja-bad\.txt:2: 「12x」は、ミリ秒を表す 32 ビットの数ではありません（フレームの時刻。|$module ja-bad.txt
ja_JP.UTF-8|2|^stand: .*ja-bad\.txt:2: "12x" is not a 32-bit number of milliseconds|--lang en $module ja-bad.txt
C.UTF-8|1|^stand: .*unmet\.txt:7: 時刻 912 のフレームの後で、期待が満たされていません: スロット 10 は 3 です（期待値は 4）。\$|--lang=ja --trace unmet-ja.csv $module unmet.txt
ja_JP.UTF-8|1|^stand: .*unmet\.txt:7: 時刻 912 のフレームの後で、期待が満たされていません: スロット 10 は 3 です（期待値は 4）。\$|$module unmet.txt
C.UTF-8|0|^stand: ja-good\.txt は合格です。\$|--lang ja $module ja-good.txt
C.UTF-8|0|^使い方: stand \[OPTIONS\] MODULE SCENARIO\$|--lang ja --help
ja_JP.UTF-8|0|^  --lang CODE          メッセージの言語: en.ja（指定しなければシステムの言語）\$|--help
ja_JP.UTF-8|0|^usage: stand \[OPTIONS\] MODULE SCENARIO\$|--help --lang en
ja_JP.UTF-8|2|^stand: 使い方: stand|$module
ja_JP.UTF-8|2|^stand: --frobnicate というオプションはありません。\$|--frobnicate $module ja-good.txt
ja_JP.UTF-8|2|^stand: --lang に指定された「de」という言語はありません。|--lang de --help
C.UTF-8|2|^stand: unknown language "de" for --lang: give one of en \(English\), ja \(日本語\)\$|--lang de --help
ja_JP.UTF-8|2|^stand: シナリオ .*missing\.txt を読めません: ファイルがありません。\$|$module missing.txt
ja_JP.UTF-8|2|^stand: .* はシナリオファイルではなく、フォルダーです。|$module $work
EOF_TABLE
cmp -s unmet.csv unmet-ja.csv || fail "the trace of a run in Japanese differs from the English one"

# The stand's own scenario: every channel the settings turn on is drawn, and
# each source moves (the power handle through all its notches, the relay's
# input through a range).
printf '[NotchValue]\r\nPowerIndex=10\r\nBrakeIndex=11\r\n[FirstPanelValue]\r\nInputIndex=20\r\nOutputIndex=21\r\n[SecondPanelValue]\r\nInputIndex=20\r\nOutputIndex=22\r\nInterval=400\r\n' > four.ini
stand --settings four.ini --auto --svg auto.svg --trace auto.csv "$module"
((status == 0)) || fail "--auto gave exit $status"
[[ $(grep -c 'class="shown"' auto.svg 2>/dev/null) == 4 ]] || fail "--auto drew $(grep -c 'class="shown"' auto.svg) channels, not 4"
powers=$(tail -n +2 auto.csv | cut -d, -f3 | sort -un | tr '\n' ' ')
[[ $powers == "0 1 2 3 4 5 " ]] || fail "--auto did not move the power handle through notches 0 to 5: $powers"

# Failing to start leaves nothing behind either.
stand --dir "$work/run" --settings "$work/nonexistent.ini" "$module" numbers.txt
((status == 2)) && grep -q "nonexistent.ini: no such settings file" <<<"$out" || fail "a missing --settings file"
[[ -e run ]] && fail "a stand that could not start left its run folder behind"
mkdir taken
stand --dir "$work/taken" "$module" numbers.txt
((status == 2)) && grep -q "exists already" <<<"$out" || fail "--dir onto an existing folder"
stand --from 5 --to 2 "$module" numbers.txt
((status == 2)) && grep -q "\-\-from must come before \-\-to" <<<"$out" || fail "--from after --to"
stand --frobnicate "$module" numbers.txt
((status == 2)) && grep -q "unknown option --frobnicate" <<<"$out" || fail "an unknown option"

# A module of another kind: a 32-bit Windows DLL for a Linux stand, a 64-bit
# Linux module for a Windows one; each named, with the stand's own kind.
if [[ $module == *.so ]]; then
  printf 'MZ' > other.dll; head -c 58 /dev/zero >> other.dll; printf '\x40\0\0\0PE\0\0\x4c\x01' >> other.dll
  head -c 256 /dev/zero >> other.dll
  stand other.dll numbers.txt
  grep -q "^stand: [^:]*other.dll is a 32-bit (x86) Windows module, and this stand is a 64-bit Linux program" <<<"$out" ||
    fail "a Windows DLL given to the Linux stand"
  stand --auto other.dll
  grep -q "^stand: [^:]*other.dll is a 32-bit (x86) Windows module" <<<"$out" ||
    fail "a Windows DLL given to the Linux stand's own scenario: $out"
else
  printf '\x7fELF\x02\x01\x01' > other.so; head -c 256 /dev/zero >> other.so
  stand other.so numbers.txt
  grep -q "^stand: .:[^:]*other.so is a 64-bit Linux module, and this stand is a .* Windows program" <<<"$out" ||
    fail "a Linux module given to the Windows stand"
  stand --auto other.so
  grep -q "^stand: .:[^:]*other.so is a 64-bit Linux module" <<<"$out" ||
    fail "a Linux module given to the Windows stand's own scenario: $out"
  # Paths are written the system's way, whatever way they were given.
  mkdir -p sub && printf 'frame 1x\n' > sub/bad.txt
  stand "$module" sub/bad.txt
  grep -q 'sub\\bad.txt:1: ' <<<"$out" && ! grep -q / <<<"${out%%:1: *}" || fail "paths written two ways: $out"
fi
((status == 2)) || fail "a module of another kind gave exit $status"
# A PE header said to lie near 2^32 bytes in: no kind, and no error of the
# stand's own (a 32-bit stand once wrapped the offset).
printf 'MZ' > far.dll; head -c 58 /dev/zero >> far.dll; printf '\xfc\xff\xff\xff' >> far.dll; head -c 256 /dev/zero >> far.dll
cp far.dll far.so
stand far.dll numbers.txt
grep -q "basic_string\|out_of_range" <<<"$out" && fail "a PE header offset near 2^32: $out"
stand far.so numbers.txt
grep -q "basic_string\|out_of_range" <<<"$out" && fail "a PE header offset near 2^32: $out"

((failed == 0)) && echo "the stand behaved in every case"
((failed == 0))
