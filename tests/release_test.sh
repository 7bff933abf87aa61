#!/usr/bin/env bash
# The release as an author downloads it, from the builds in build/: built a
# second time from scratch it is the same bytes; the archive holds exactly
# the files listed below; README.txt and README.ja.txt have Windows line
# ends, the version and lines an editor shows whole, the Japanese one marked
# as UTF-8; every checksum holds; the examples' pictures inside are the
# committed ones, drawn by a DLL; and a stand given the DLL of the other
# width says which width each is.
#   release_test.sh
set -uo pipefail
cd "$(dirname "$0")/.."
source tests/test_lib.sh

version=$(cat build/windows-x86/version.txt)
name=Marovane-$version
scripts/release.sh "$work/first" >/dev/null || fail "the release could not be put together"

# A second time, from builds made afresh elsewhere.
for preset in windows-x86 windows-x64 linux web; do
  targets=(Marovane stand marovane-settings)
  [[ $preset == web ]] && targets=(preview_page)
  { cmake --preset "$preset" -B "$work/build/$preset" >/dev/null &&
    NODE_PATH=/usr/share/nodejs cmake --build "$work/build/$preset" -j 8 --target "${targets[@]}" >/dev/null; } ||
    fail "building $preset afresh"
done
BUILD=$work/build scripts/release.sh "$work/again" >/dev/null || fail "the second release"
cmp -s "$work/first/$name.zip" "$work/again/$name.zip" ||
  fail "$name.zip differs when built again from the same commit"

# Exactly these files.
expected="LICENSE.txt
README.ja.txt
README.txt
SHA256SUMS.txt
docs/pictures/keep-count.svg
docs/pictures/power-and-brake.svg
docs/pictures/preview-page.png
docs/pictures/speedometer-relay.svg
docs/settings.ja.md
docs/settings.md
docs/stand.md
examples/keep-count/Marovane.ini
examples/keep-count/scenario.txt
examples/power-and-brake/Marovane.ini
examples/power-and-brake/scenario.txt
examples/speedometer-relay/Marovane.ini
examples/speedometer-relay/scenario.txt
pictures/keep-count.csv
pictures/keep-count.svg
pictures/power-and-brake.csv
pictures/power-and-brake.svg
pictures/speedometer-relay.csv
pictures/speedometer-relay.svg
preview.html
tools/x64/marovane-settings.exe
tools/x64/stand.exe
tools/x86/marovane-settings.exe
tools/x86/stand.exe
x64/Marovane.dll
x64/Marovane.ini
x86/Marovane.dll
x86/Marovane.ini"
listed=$(unzip -Z1 "$work/first/$name.zip" | sed "s|^$name/||" | LC_ALL=C sort)
[[ $listed == "$expected" ]] || fail "the archive holds: $listed"

# Unpacked into a fresh folder, as an author does.
mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$work/first/$name.zip") || fail "unzip"
root=$work/unpacked/$name
for readme_name in README.txt README.ja.txt; do
  readme=$root/$readme_name
  [[ $(grep -c $'\r$' "$readme") == $(wc -l <"$readme") ]] || fail "$readme_name has lines without CRLF"
  grep -q "Marovane $version" "$readme" || fail "$readme_name does not name the version"
  iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || fail "$readme_name is not UTF-8"
  # At most 80 columns, a full-width character taking two.
  perl -CSD -ne 's/^\x{FEFF}//; s/\r?\n$//; my $n = 0;
    $n += /\p{Ea=W}|\p{Ea=F}/ ? 2 : 1 for split //; exit 1 if $n > 80' "$readme" ||
    fail "$readme_name has lines wider than 80 columns"
  for path in $(grep -oE '(x86|x64|tools\\x86|docs|examples|pictures)\\[A-Za-z.-]+' "$readme" | tr '\\' '/' | sort -u); do
    [[ -e $root/$path ]] || fail "$readme_name names $path, which is not in the archive"
  done
done
# English is plain ASCII; the Japanese opens in UTF-8 in any Notepad.
LC_ALL=C grep -q $'[\x80-\xff]' "$root/README.txt" && fail "README.txt is not plain ASCII"
[[ $(head -c 3 "$root/README.ja.txt" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
  fail "README.ja.txt does not start with UTF-8's byte-order mark"
grep -q "MIT" "$root/LICENSE.txt" && grep -q "the Marovane authors" "$root/LICENSE.txt" ||
  fail "LICENSE.txt is not the MIT licence of the Marovane authors"
cmp -s <(tr -d '\r' <"$root/LICENSE.txt") LICENSE || fail "LICENSE.txt is not the repository's LICENSE"
(cd "$root" && sha256sum --quiet -c SHA256SUMS.txt) || fail "a checksum does not hold"
[[ $(wc -l <"$root/SHA256SUMS.txt") == $(($(wc -l <<<"$expected") - 1)) ]] ||
  fail "SHA256SUMS.txt does not list every other file"
for picture in keep-count power-and-brake speedometer-relay; do
  cmp -s "$root/pictures/$picture.svg" "docs/pictures/$picture.svg" ||
    fail "pictures/$picture.svg is not the committed picture"
done

# The tools of one width with the DLL of the other, in the Wine prefix of the
# run that calls this, else in one of its own.
export WINEDEBUG=-all
if [[ -z ${WINEPREFIX:-} ]] && scripts/wine.sh can 64 2>/dev/null; then
  export WINEPREFIX=$work/wineprefix
  trap 'scripts/wine.sh stop; rm -rf "$work"' EXIT
  scripts/wine.sh prefix >/dev/null || fail "making a Wine prefix"
fi
if scripts/wine.sh can 64 2>/dev/null; then
  out=$(scripts/wine.sh run 64 "$root/tools/x64/stand.exe" "$root/x86/Marovane.dll" \
    "$root/examples/power-and-brake/scenario.txt" 2>&1)
  grep -q "is a 32-bit (x86) Windows module, and this stand is a 64-bit (x64) Windows program" <<<"$out" ||
    fail "the 64-bit stand given the 32-bit DLL said: $out"
fi
if scripts/wine.sh can 32 2>/dev/null; then
  out=$(scripts/wine.sh run 32 "$root/tools/x86/stand.exe" "$root/x64/Marovane.dll" \
    "$root/examples/power-and-brake/scenario.txt" 2>&1)
  grep -q "is a 64-bit (x64) Windows module, and this stand is a 32-bit (x86) Windows program" <<<"$out" ||
    fail "the 32-bit stand given the 64-bit DLL said: $out"
fi

finish "the release is whole, the same when built again, and as its README says"
