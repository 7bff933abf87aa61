#!/usr/bin/env bash
# The stand's picture as an author opens it in a browser: well-formed XML
# (read here by an XML parser) whatever the bytes of the names and texts a
# run puts in it; the doors and the reverser drawn as the host handed them
# and as the module returned the reverser, so that the door rule shows;
# the stand's own scenario (--auto) drawn to fit a screen, through the
# train's own notches; and a marker at every frame where a slot steps back
# to an older value, and at no other, up to where the module stops doing
# what the module's own code does; and all of it drawn in Japanese as well,
# with --lang ja or in a Japanese locale. The rest is drawn in English,
# whatever the language of this machine.
#   stand_picture_test.sh STAND MODULE DRIFTING_MODULE EXAMPLES
set -uo pipefail
stand=$1 module=$2 drifting=$3 examples=$4
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failed=0
fail() {
  echo "FAILED: $1"
  failed=$((failed + 1))
}
# xml_complaint FILE: what an XML parser says against FILE; nothing when it
# reads it whole.
xml_complaint() {
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$1" 2>&1 | tail -1
}

# A scenario named with a control character, bytes that are not UTF-8 and an
# encoded surrogate, whose unmet expectation quotes a file of the same.
name=$'odd\x01\xff\xed\xa0\x80<&>.txt'
printf 'settings\n[NotchValue]\x01\xff\x1b <&> \xef\xbf\xbe\nPowerIndex=10\nend\ncall Initialize 0\nframes 0 100 16\nexpect file settings bytes\nnothing\nend\n' > "$name"
"$stand" --svg odd.svg "$module" "$name" >/dev/null 2>&1
if [[ ! -s odd.svg ]]; then
  fail "no picture of a run with odd names"
elif complaint=$(xml_complaint odd.svg); [[ -n $complaint ]]; then
  fail "the picture of a run with odd names is not well-formed XML: $complaint"
elif ! grep -q 'odd&lt;U+0001&gt;&lt;0xFF&gt;&lt;0xED&gt;&lt;0xA0&gt;&lt;0x80&gt;&lt;&amp;&gt;.txt' odd.svg; then
  fail "the odd name is not shown by its numbers: $(grep -m1 -a 'odd' odd.svg)"
fi

# The doors and the reverser, read back from the picture: a row for each,
# and at every point of the time axis the reverser returned is the one
# handed while the doors are closed, and 0 while they are open.
#   rows.py PICTURE [DOORS REVERSER CLOSED]: the rows' and the closed
#   doors' names, in the picture's language.
cat > rows.py <<'EOF_PY'
import re, sys, xml.dom.minidom
svg = xml.dom.minidom.parse(sys.argv[1])
DOORS, REVERSER, CLOSED = sys.argv[2:5] if len(sys.argv) > 2 else ("Doors", "Reverser", "closed")
def text(node):
    return "".join(t.data for t in node.childNodes if t.nodeType == t.TEXT_NODE)
panels = {}
for g in svg.getElementsByTagName("g"):
    texts = g.getElementsByTagName("text")
    paths = {p.getAttribute("class"): p.getAttribute("d") for p in g.getElementsByTagName("path")}
    levels = {text(t): float(t.getAttribute("y")) - 4 for t in texts if t.getAttribute("class") == "value"}
    panels[text(texts[0]).split(":")[0]] = (paths, levels)
print(" ".join(panels))
if DOORS not in panels or REVERSER not in panels:
    sys.exit(0)
def level(d, x):
    """The y of step path d at x."""
    y = None
    for op, a, b in re.findall(r"([MHV])([-0-9.]+)(?:,([-0-9.]+))?", d):
        if op == "M": at, y = float(a), float(b)
        elif op == "H":
            if at <= x < float(a): return y
            at = float(a)
        else: y = float(a)
    return y
doors, named = panels[DOORS]
reverser, values = panels[REVERSER]
xs = [float(v) for v in re.findall(r"[MH]([0-9.]+)", doors["source"])]
bad = []
for i in range(400):
    x = xs[0] + (xs[-1] - xs[0]) * i / 400
    closed = abs(level(doors["source"], x) - named[CLOSED]) < 1
    handed, returned = level(reverser["source"], x), level(reverser["shown"], x)
    if returned != (handed if closed else values["0"]):
        bad.append(f"x={x:.0f}: doors {'closed' if closed else 'open'}, handed y={handed}, returned y={returned}")
print("; ".join(bad[:3]) or "the door rule holds")
EOF_PY
printf 'settings\n[NotchValue]\nPowerIndex=10\nend\ncall DoorClose\ncall SetReverser 1\nat 2000 call DoorOpen\nat 3000 call SetReverser -1\nat 4000 call DoorClose\nat 6000 call SetReverser 0\nat 7000 call DoorOpen\nframes 0 8000 16\n' > doors.txt
"$stand" --svg doors.svg "$module" doors.txt >/dev/null 2>&1
read -r rows < <(python3 rows.py doors.svg 2>&1)
said=$(python3 rows.py doors.svg 2>&1 | tail -1)
[[ $rows == "Doors Reverser Power notch" ]] || fail "a run that opens and closes the doors draws the rows: $rows"
[[ $said == "the door rule holds" ]] || fail "the picture does not show the door rule: $said"
read -r rows < <(python3 rows.py odd.svg 2>&1)
[[ $rows == "Power notch" ]] || fail "a run that never hands a reverser or a door event has rows for them: $rows"

# The same in Japanese, by --lang and by the locale: well-formed, the rows
# and the door rule read back by their Japanese names, every title and
# legend in Japanese words.
ja_rows="ドア レバーサー 力行ノッチ"
for how in "--lang ja" "LC_ALL=ja_JP.UTF-8"; do
  rm -f doors-ja.svg
  if [[ $how == --lang* ]]; then
    "$stand" $how --svg doors-ja.svg "$module" doors.txt >/dev/null 2>&1
  else
    env "$how" "$stand" --svg doors-ja.svg "$module" doors.txt >/dev/null 2>&1
  fi
  if complaint=$(xml_complaint doors-ja.svg); [[ -n $complaint ]]; then
    fail "the picture drawn with $how is not well-formed XML: $complaint"
    continue
  fi
  read -r rows < <(python3 rows.py doors-ja.svg ドア レバーサー 閉 2>&1)
  said=$(python3 rows.py doors-ja.svg ドア レバーサー 閉 2>&1 | tail -1)
  [[ $rows == "$ja_rows" ]] || fail "the picture drawn with $how has the rows: $rows"
  [[ $said == "the door rule holds" ]] || fail "the picture drawn with $how: $said"
  for words in "ドア: モジュールがレバーサーの位置を返すのは、ドアが閉まっている間だけです" \
               "ホストが渡したドアの状態 (DoorOpen, DoorClose)" "レバーサー (SetReverser)" \
               "モジュールが返した位置 (Elapse)" "力行ノッチ: 力行ハンドル → スロット 10: " \
               "力行ハンドル (SetPower)" "スロット 10（表示）" "時刻（s）"; do
    grep -qF ">$words" doors-ja.svg || fail "the picture drawn with $how does not say: $words"
  done
done

# --auto: settings that sample every frame over a long hold would ask for a
# picture thousands of pixels wide; it is drawn to fit a screen, and the
# handles go through the notches given.
printf '[NotchValue]\r\nPowerIndex=10\r\nBrakeIndex=11\r\nDelay=3000\r\nInterval=0\r\n[FirstPanelValue]\r\nInputIndex=20\r\nOutputIndex=21\r\nInterval=16\r\n' > wide.ini
while IFS='|' read -r notches powers brakes; do
  rm -f auto.svg auto.csv
  "$stand" --settings wide.ini --auto $notches --svg auto.svg --trace auto.csv "$module" >/dev/null 2>&1 ||
    fail "--auto $notches did not run"
  width=$(grep -o -m1 'width="[0-9.]*"' auto.svg)
  [[ $width == 'width="1280"' ]] || fail "--auto $notches drew a picture of $width, not one that fits a screen"
  got=$(tail -n +2 auto.csv | cut -d, -f3 | sort -un | tr '\n' ' ')
  [[ $got == "$powers" ]] || fail "--auto $notches moved the power handle through $got, not $powers"
  got=$(tail -n +2 auto.csv | cut -d, -f2 | sort -un | tr '\n' ' ')
  [[ $got == "$brakes" ]] || fail "--auto $notches moved the brake handle through $got, not $brakes"
done <<'EOF_TABLE'
|0 1 2 3 4 5 |0 1 2 3 4 5 6 7 8 
--notches 3 10|0 1 2 3 |0 1 2 3 4 5 6 7 8 9 10 
--notches 0 1|0 |0 1 
EOF_TABLE

# --notches: two counts, for --auto only.
while IFS='|' read -r args message; do
  out=$("$stand" "$module" $args 2>&1)
  status=$?
  ((status == 2)) && grep -qF -- "$message" <<<"$out" || fail "stand $args: exit $status, $out"
done <<'EOF_TABLE'
--auto --notches 5|--notches needs a value
--auto --notches 5 x|two numbers from 0 to 255 (such as --notches 5 8), not "x"
--auto --notches -1 8|not "-1"
--auto --notches 5 256|not "256"
--notches 5 8 scenario.txt|--notches gives --auto the train's notch counts
EOF_TABLE

# The markers, read back from the picture: per panel (by the slot it shows),
# the times of its markers' titles, and whether its legend names them.
cat > markers.py <<'EOF_PY'
import re, sys, xml.dom.minidom
svg = xml.dom.minidom.parse(sys.argv[1])
def text(node):
    return "".join(t.data for t in node.childNodes if t.nodeType == t.TEXT_NODE)
for g in svg.getElementsByTagName("g"):
    texts = [text(t) for t in g.getElementsByTagName("text")]
    slot = next((t.split()[1] for t in texts if t.endswith("(shown)")), "-")
    legend = "legend" if "steps back to an older value" in texts else "no-legend"
    times = []
    for p in g.getElementsByTagName("path"):
        if p.getAttribute("class") != "steps-back":
            continue
        title = text(p.getElementsByTagName("title")[0])
        m = re.fullmatch(r"steps back at ([0-9.]+) s", title)
        times.append(str(round(float(m.group(1)) * 1000)) if m else "merged")
    print(slot, legend, " ".join(times))
EOF_PY
# The step-backs of a trace's slot, found from its values alone: with a
# source sampled some hundred ms apart, a slot that shows a value for one
# frame between two frames of the same other value has stepped back to it.
cat > dips.py <<'EOF_PY'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
v = [int(r["slot_" + sys.argv[2]]) for r in rows]
print(" ".join(rows[i]["time"] for i in range(1, len(v) - 1)
               if v[i - 1] == v[i + 1] != v[i] and int(rows[i]["time"]) < int(sys.argv[3])))
EOF_PY
markers() { python3 markers.py "$1" 2>&1 | awk -v slot="$2" '$1 == slot { $1 = ""; print substr($0, 2) }'; }

# The keep-count example: slot 101 (keep 4) is marked at exactly the frames
# where it dips for one frame, the two its expectations check among them;
# slot 102 (keep 5) nowhere, and its legend says nothing of markers.
"$stand" --settings "$examples/keep-count/Marovane.ini" --svg keep.svg --trace keep.csv "$module" \
  "$examples/keep-count/scenario.txt" >/dev/null 2>err.txt || fail "the keep-count example: $(cat err.txt)"
dips=$(python3 dips.py keep.csv 101 99999999)
got=$(markers keep.svg 101)
[[ $got == "legend $dips" ]] || fail "slot 101 of the keep-count example is marked at: $got; it dips at: $dips"
[[ " $dips " == *" 5552 "* && " $dips " == *" 5856 "* ]] || fail "the dips found are not those the example expects: $dips"
got=$(markers keep.svg 102)
[[ $got == "no-legend" ]] || fail "slot 102 of the keep-count example is marked: $got"
[[ ! -s err.txt ]] || fail "the keep-count example says: $(cat err.txt)"

# In Japanese, the same markers, their tooltips and legend in Japanese.
"$stand" --lang ja --settings "$examples/keep-count/Marovane.ini" --svg keep-ja.svg "$module" \
  "$examples/keep-count/scenario.txt" >/dev/null 2>&1
english=$(grep -o '<title>steps back at [0-9.]* s</title>' keep.svg | sed 's/[^0-9.]//g' | tr '\n' ' ')
japanese=$(grep -o '<title>[0-9.]* s で古い値に戻ります</title>' keep-ja.svg | sed 's/ s .*//; s/[^0-9.]//g' | tr '\n' ' ')
[[ -n $english && $japanese == "$english" ]] ||
  fail "the keep-count example in Japanese is marked at: $japanese, not at: $english"
[[ $(grep -c '>古い値に戻った箇所</text>' keep-ja.svg) == 1 ]] ||
  fail "the keep-count example in Japanese does not name its markers in the legend"

# A module that writes slot 101 apart from the module's own code from 8 s on:
# the marks up to there, none after, and why, once, on the error output and
# in the picture.
"$stand" --settings "$examples/keep-count/Marovane.ini" --svg drift.svg "$drifting" \
  "$examples/keep-count/scenario.txt" >/dev/null 2>err.txt
before=$(python3 dips.py keep.csv 101 8000)
got=$(markers drift.svg 101)
[[ $got == "legend $before" ]] || fail "a module that differs from 8 s on is marked at: $got, not at: $before"
why="step-backs are marked only before 8 s: at that frame the module wrote 13 into slot 101, where the module's own code, run beside it on the settings it read, wrote 12"
[[ $(grep -c "note: $why" err.txt) == 1 ]] || fail "the stand does not say once why the marks stop: $(cat err.txt)"
[[ $(tr -d '\n' < drift.svg | sed 's/<\/text><text[^>]*>/ /g') == *"$why"* ]] ||
  fail "the picture does not say why the marks stop"

# Settings reloaded on a thread, keep count 5 to 4: the stand reads them as
# the module does, marks nothing before and the dips after.
{
  printf 'settings\n[FirstPanelValue]\nInputIndex=1\nOutputIndex=101\nSaveDataNumber=5\nend\n'
  printf 'panel 1 ramps 0 to 100 from 0 to 16000\nframes 0 8000 16\n'
  printf 'settings\n[FirstPanelValue]\nInputIndex=1\nOutputIndex=101\nSaveDataNumber=4\nend\n'
  printf 'thread\nframes 8016 16000 16\n'
} > reload.txt
"$stand" --svg reload.svg --trace reload.csv "$module" reload.txt >/dev/null 2>err.txt
dips=$(python3 dips.py reload.csv 101 99999999)
got=$(markers reload.svg 101)
[[ -n $dips && $got == "legend $dips" && ${dips%% *} -gt 8000 ]] ||
  fail "settings reloaded on a thread: marked at $got; dips at $dips"
[[ ! -s err.txt ]] || fail "settings reloaded on a thread: the stand says $(cat err.txt)"

# --auto drives each relay and handle so that a keep count that steps back
# shows it, at the dips of its trace: with Delay 750 and Interval 150, a
# relay's keep 4 does and 5 does not; a notch indicator's 6 does (after a
# hold, at the fifth change in a row), and 9 does not.
for keep in 4 5; do
  printf '[NotchValue]\r\nPowerIndex=10\r\nBrakeIndex=11\r\n' > auto$keep.ini
  printf '[FirstPanelValue]\r\nInputIndex=1\r\nOutputIndex=101\r\nSaveDataNumber=%s\r\n' "$keep" >> auto$keep.ini
  "$stand" --settings auto$keep.ini --auto --svg auto$keep.svg --trace auto$keep.csv "$module" >/dev/null 2>&1 ||
    fail "--auto with keep $keep did not run"
  while read -r slot marked; do
    dips=$(python3 dips.py auto$keep.csv "$slot" 99999999)
    got=$(markers auto$keep.svg "$slot")
    if [[ $marked == yes ]]; then
      [[ -n $dips && $got == "legend $dips" ]] || fail "--auto, keep $keep: slot $slot marked at $got; dips at $dips"
    else
      [[ -z $dips && $got == "no-legend" ]] || fail "--auto, keep $keep: slot $slot marked at $got; dips at $dips"
    fi
  done <<<"10 yes
11 no
101 $([[ $keep == 4 ]] && echo yes || echo no)"
done

((failed == 0)) && echo "the stand's pictures are as they should be"
((failed == 0))
