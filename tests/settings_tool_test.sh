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
# Delay=５００ as Shift-JIS saves it.
printf '[NotchValue]\r\nDelay=\x82\x54\x82\x4F\x82\x4F\r\n' > sjis.ini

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
# A file in a code page shows its characters as typed: in the one named, or
# where a Japanese locale gives Shift-JIS (on Windows, the ANSI code page),
# and then in Japanese, the locale's language.
run 2 "sjis.ini:2: error: Delay=５００ reads as 0, not 500" check --codepage 932 sjis.ini
LC_ALL=ja_JP.UTF-8 run 2 "sjis.ini:2: エラー: Delay=５００ は 0 と読まれ、500 にはなりません。" check sjis.ini
LC_ALL=ja_JP.UTF-8 run 2 "sjis.ini:2: error: Delay=５００ reads as 0, not 500" check --lang en sjis.ini
run 2 "--codepage abc is no code page number; give one such as 932" check --codepage abc typo.ini
run 2 "code page 99999 is not one this system can decode" report --codepage 99999 typo.ini
run 2 "--codepage needs a code page number" check typo.ini --codepage
# Command lines as authors type them: an option twice, "--" before a name
# that starts with '-', a folder's path, a file where a folder should be.
run 0 "" write --force --force twice.ini
[[ -e --force ]] && { echo "FAILED: write --force --force wrote a file named --force"; failed=$((failed + 1)); }
run 0 "" write -- -y.ini
[[ -f -y.ini ]] || { echo "FAILED: write -- -y.ini wrote no -y.ini"; failed=$((failed + 1)); }
run 2 "unknown option --frobnicate" write --frobnicate x.ini
run 2 "cannot write existing.ini/: a path that ends in a separator names a folder" write existing.ini/
run 2 "cannot write existing.ini/x.ini: existing.ini is a file, not a folder" write existing.ini/x.ini

# write --force replaces a regular file only, by a name of its own beside it:
# an unrelated k.ini.new stays, the mode stays; a folder, a read-only file, a
# link or a pipe is refused and left as it was.
printf 'mine\r\n' > k.ini.new
printf 'old\r\n' > k.ini
chmod 640 k.ini 2>/dev/null
run 0 "" write --force k.ini
grep -q mine k.ini.new || { echo "FAILED: write --force k.ini touched k.ini.new"; failed=$((failed + 1)); }
if [[ $moduleName == *.so ]]; then
  [[ $(stat -c %a k.ini) == 640 ]] || { echo "FAILED: write --force did not keep k.ini's mode"; failed=$((failed + 1)); }
fi
mkdir adir
run 2 "adir is a folder; write --force replaces only a settings file" write --force adir
[[ -d adir ]] || { echo "FAILED: write --force replaced a folder"; failed=$((failed + 1)); }
printf 'kept\r\n' > locked.ini
chmod 444 locked.ini
run 2 "locked.ini is read-only; write --force does not replace" write --force locked.ini
chmod 644 locked.ini
if [[ $moduleName == *.so ]]; then
  ln -s k.ini link.ini
  run 2 "link.ini is a symbolic link; write --force never writes through a link" write --force link.ini
  [[ -L link.ini ]] || { echo "FAILED: write --force replaced a link"; failed=$((failed + 1)); }
  mkfifo pipe.ini
  run 2 "pipe.ini is not a regular file" write --force pipe.ini
  [[ -p pipe.ini ]] || { echo "FAILED: write --force replaced a pipe"; failed=$((failed + 1)); }
  ln -s loop.ini loop.ini
  run 2 "^marovane-settings: loop.ini is a symbolic link that leads nowhere" check loop.ini
  # A name as long as a name may be, whose hidden sibling cannot be: the
  # message names the length, not an unknown cause.
  long=$(printf 'n%.0s' {1..245}).ini
  out=$("$tool" write "$long" 2>&1)
  [[ -f $long ]] || grep -q "its name of 249 bytes is too long" <<<"$out" ||
    { echo "FAILED: write of a 249-byte name: $out"; failed=$((failed + 1)); }
  rm -f "$long"
fi
# Owner, group and mode kept where the tool may, set-id bits never, and what
# could not be kept said: as root on another user's file; as another user on
# root's file in a folder all may write.
if [[ $moduleName == *.so && $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
  printf 'old\r\n' > theirs.ini
  chown nobody:nogroup theirs.ini && chmod 6777 theirs.ini
  run 0 "theirs.ini had a set-user-ID or set-group-ID bit.*the new file has neither" write --force theirs.ini
  [[ $(stat -c '%U:%G %a' theirs.ini) == nobody:nogroup\ 777 ]] ||
    { echo "FAILED: write --force as root on nobody's 6777 file gave $(stat -c '%U:%G %a' theirs.ini)"; failed=$((failed + 1)); }
  chmod 755 .
  mkdir shared && chmod 777 shared
  printf 'old\r\n' > shared/root.ini && chmod 640 shared/root.ini
  out=$(setpriv --reuid=nobody --regid=nogroup --clear-groups "$tool" write --force shared/root.ini 2>&1)
  grep -q "root.ini was another user's: it is now yours" <<<"$out" && grep -q "root.ini belonged to a group you are not in" <<<"$out" &&
    [[ $(stat -c %a shared/root.ini) == 640 ]] ||
    { echo "FAILED: write --force by another user: $out ($(stat -c '%U:%G %a' shared/root.ini))"; failed=$((failed + 1)); }
  rm -rf shared
fi

# Races: what stands at the path is replaced only if it is still the file
# looked at (a link or a pipe swapped in by rename meanwhile stays); of two
# writes at once the loser says the file exists.
if [[ $moduleName == *.so ]]; then
  lost=0
  for ((r = 0; r < 200; r++)); do
    rm -rf race.ini other && printf 'old\r\n' > race.ini
    if ((r % 2)); then ln -s k.ini other; else mkfifo other; fi
    (sleep "0.00$((RANDOM % 9))"; mv -T other race.ini 2>/dev/null) &
    "$tool" write --force race.ini >/dev/null 2>&1
    wait $!
    [[ -L race.ini || -p race.ini || -e other ]] || lost=$((lost + 1))
  done
  rm -rf race.ini other
  ((lost == 0)) || { echo "FAILED: write --force replaced a link or pipe swapped in, in $lost of 200 rounds"; failed=$((failed + 1)); }
  wrong=0
  for ((r = 0; r < 50; r++)); do
    rm -f both.ini
    "$tool" write both.ini >a.out 2>&1 & first=$!
    "$tool" write both.ini >b.out 2>&1
    wait $first
    if grep -q "cannot create" a.out b.out || ! grep -q "both.ini exists" a.out b.out; then wrong=$((wrong + 1)); fi
  done
  rm -f both.ini a.out b.out
  ((wrong == 0)) || { echo "FAILED: of two writes at once, the loser did not say the file exists, in $wrong of 50 rounds"; failed=$((failed + 1)); }
fi
[[ -z $(ls -a | grep -E '\.marovane-|probe') ]] || { echo "FAILED: write left files behind: $(ls -a)"; failed=$((failed + 1)); }

# A file saved anew by rename again and again while it is checked: the
# check and the module's own reading compare the same bytes.
if [[ $moduleName == *.so ]]; then
  printf '[NotchValue]\r\nPowerIndex=10\r\n' > saved.ini
  (i=0; while :; do printf '[NotchValue]\r\nPowerIndex=%d\r\n' $(((i++ % 2 + 1) * 10)) > saved.tmp; mv saved.tmp saved.ini; done) &
  saver=$!
  false=0
  for ((r = 0; r < 300; r++)); do
    out=$("$tool" check saved.ini 2>&1)
    grep -q "profile functions read" <<<"$out" && false=$((false + 1))
  done
  kill $saver; wait $saver 2>/dev/null
  rm -f saved.ini saved.tmp
  ((false == 0)) || { echo "FAILED: check of a file saved meanwhile gave $false false findings in 300 runs"; failed=$((failed + 1)); }
fi

# A value longer than the system's profile functions read: on Windows they
# read another number, which the check names on its line; every other
# finding is still there.
printf '[NotchValue]\r\nPowerIndex=0000000000000000000000000000000020\r\nPowerIndx=1\r\n' > long.ini
if [[ $moduleName == *.dll ]]; then
  run 2 "long.ini:2: error: the system's profile functions read PowerIndex as 0, not 20 .*write PowerIndex=20" check long.ini
fi
run 2 "long.ini:3: error: unknown key 'PowerIndx'" check long.ini

# A file of any size is checked in bounded memory, with a count of the
# findings not listed, and a line of any length too (natively, under
# ulimit -v; Wine and the sanitizers reserve more address space than that by
# themselves): a value after 50 MB of blanks reads as the module reads it.
if [[ $moduleName == *.so ]]; then
  awk 'BEGIN { printf "[NotchValue]\r\n"; for (i = 0; i < 1000000; i++) printf "a=1\r\n[S]\r\n" }' > big.ini
  # (A keep count that does not step back, so that the check says one thing.)
  { printf '[NotchValue]\r\nPowerSaveDataNumber=8\r\nPowerIndex='; head -c 50000000 /dev/zero | tr '\0' ' '; printf '42\r\n'; head -c 150000000 /dev/zero | tr '\0' 7; } > long-line.ini
  limit=100000
  [[ -n ${ASAN_OPTIONS:-}${TSAN_OPTIONS:-} ]] && limit=unlimited
  out=$(ulimit -v $limit && "$tool" check big.ini 2>&1)
  status=$?
  ((status == 2)) && grep -q "999980 more findings like the 20 above" <<<"$out" ||
    { echo "FAILED: check of a 14 MB file under 100 MB: exit $status: $(head -c 300 <<<"$out")"; failed=$((failed + 1)); }
  out=$(ulimit -v $limit && "$tool" dump long-line.ini 2>&1)
  status=$?
  ((status == 0)) && grep -q "^NotchValue/PowerIndex = 42$" <<<"$out" ||
    { echo "FAILED: dump of lines of 50 and 150 MB under 100 MB: exit $status: $(head -c 300 <<<"$out")"; failed=$((failed + 1)); }
  out=$(ulimit -v $limit && "$tool" check long-line.ini 2>&1)
  status=$?
  ((status == 2)) && grep -q "^long-line.ini:4: error: unknown key '7777777.*\.\.\.' in \[NotchValue\]" <<<"$out" &&
    [[ $(wc -l <<<"$out") == 2 ]] ||
    { echo "FAILED: check of lines of 50 and 150 MB under 100 MB: exit $status: $(head -c 300 <<<"$out")"; failed=$((failed + 1)); }
  rm -f big.ini long-line.ini
  # However little memory there is, dump prints what the file holds or says
  # that memory ran out: never the defaults the module falls back on.
  { printf '[NotchValue]\r\nPowerIndex=42\r\n'; head -c 1000000 /dev/zero | tr '\0' '\n'; } > small.ini
  # (Under a limit too low for the system's loader to start the program at
  # all, exit 127, the tool says nothing: such a limit is passed over, but
  # the limits must show both ends.)
  if [[ -z ${ASAN_OPTIONS:-}${TSAN_OPTIONS:-} ]]; then
    read_all=0 ran_out=0
    for limit in 6000 6500 7000 8000 9000 10000 12000 16000; do
      out=$(ulimit -v $limit && "$tool" dump small.ini 2>&1)
      status=$?
      if ((status == 0)) && grep -q "^NotchValue/PowerIndex = 42$" <<<"$out"; then
        read_all=$((read_all + 1))
      elif ((status == 2)) && grep -q "out of memory" <<<"$out"; then
        ran_out=$((ran_out + 1))
      elif ! ((status == 127 && read_all + ran_out == 0)); then
        echo "FAILED: dump under $limit KB: exit $status: $(head -c 200 <<<"$out")"; failed=$((failed + 1))
      fi
    done
    # In the author's language too, memory as short as it gets.
    out=$(ulimit -v 6500 && "$tool" dump --lang ja small.ini 2>&1)
    status=$?
    ((status == 0 || status == 127)) ||
      grep -q "^marovane-settings: メモリーが足りません。" <<<"$out" ||
      { echo "FAILED: dump --lang ja under 6500 KB: exit $status: $(head -c 200 <<<"$out")"; failed=$((failed + 1)); }
    ((read_all > 0 && ran_out > 0)) ||
      { echo "FAILED: of the limits, $read_all let dump read the file and $ran_out ran out of memory: both should"; failed=$((failed + 1)); }
  fi
  rm -f small.ini
fi

run 0 "^usage: marovane-settings check" --help
run 2 "usage: marovane-settings check" check
run 2 "usage: marovane-settings check" frobnicate

# The language of the messages: the system's, else --lang CODE or
# --lang=CODE anywhere on any command line. Names, keys, sections and
# values stay as the file and the module have them.
run 0 "^使い方: marovane-settings check \[--quiet\] \[--codepage N\] PATH" --lang ja --help
run 0 "^使い方: marovane-settings check" --help --lang=ja
LC_ALL=ja_JP.UTF-8 run 0 "^使い方: marovane-settings check" --help
LC_ALL=ja_JP.UTF-8 run 0 "^usage: marovane-settings check" --help --lang en
run 2 "^typo.ini:2: エラー: \[NotchValue\] の不明なキー「PowerIndx」は無視されます。PowerIndex のつもりなら、PowerIndex=33 と書いてください。$" check --lang ja typo.ini
run 2 "" check --quiet --lang ja typo.ini
run 0 "^力行ノッチ: オン、力行ハンドル → スロット 33: 0.1-0.15 s 遅れて表示、50 ms ごとに更新$" report --lang ja .
run 0 "^NotchValue/PowerIndex = 33    （${moduleName%.*}.ini:2）$" report "$moduleName" --lang ja
run 0 "^NotchValue/Interval = 50$" dump --lang=ja "${moduleName%.*}.ini"
run 2 "^marovane-settings: existing.ini はすでにあります。write はファイルを置き換えません。" write --lang ja existing.ini
run 0 "^\| # \| セクション \| キー（モジュールが書く形） \| 内容 \| 既定値 \|$" table --lang ja
run 0 "^\| 5 \| \`NotchValue\` \| \`Delay            \` \| 遅延、ms \| 750 \|$" table --lang ja
run 0 "^\| 5 \| \`NotchValue\` \| \`Delay            \` \| delay, ms \| 750 \|$" table --lang ja --lang en
run 2 "^使い方: marovane-settings check" --lang ja frobnicate
run 2 "^marovane-settings: --codepage abc はコードページの番号ではありません。" check --codepage abc --lang ja typo.ini
run 2 "^marovane-settings: missing.ini はありません。" check --lang ja missing.ini
run 2 "^marovane-settings: unknown language \"de\" for --lang: give one of en \(English\), ja \(日本語\)$" check --lang de typo.ini
LC_ALL=ja_JP.UTF-8 run 2 "^marovane-settings: --lang に指定された「de」という言語はありません。" check --lang de typo.ini
run 2 "^marovane-settings: --lang needs a language" check typo.ini --lang

((failed == 0)) && echo "marovane-settings behaved in every case"
((failed == 0))
