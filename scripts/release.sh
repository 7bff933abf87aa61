#!/usr/bin/env bash
# Puts a release together from the builds: both DLLs with their default INI
# files, the tools of both widths, the docs in English and Japanese, the
# examples, the examples' pictures, the preview page, README.txt and
# README.ja.txt, the licence and a checksum list, in OUT and as
# OUT/Marovane-VERSION.zip. The same commit and builds give the same bytes.
#   release.sh OUT
# BUILD (default build/) holds the windows-x86, windows-x64, linux and web
# builds. The files carry the time SOURCE_DATE_EPOCH gives, by default the
# commit's.
# The pictures are drawn by the 32-bit DLL under Wine where this machine runs
# 32-bit code, else by the 64-bit DLL under 64-bit Wine, else by the native
# module; the pictures are the same. Says which.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# == 1 && -n $1 ]] || { echo "usage: release.sh OUT (the folder to put the release in)" >&2; exit 2; }
out=$(realpath -m "$1")
build=$(realpath -m "${BUILD:-build}")
version=$(cat "$build/windows-x86/version.txt")
name=Marovane-$version

stage=$(mktemp -d)
prefix=""
cleanup() {
  if [[ -n $prefix ]]; then
    WINEPREFIX=$prefix scripts/wine.sh stop
    rm -rf "$prefix"
  fi
  rm -rf "$stage"
}
trap cleanup EXIT
tree=$stage/$name
mkdir -p "$tree"/{x86,x64,tools/x86,tools/x64,docs,examples,pictures}

crlf() { sed 's/\r*$/\r/' "$1"; }

for arch in x86 x64; do
  cp "$build/windows-$arch/Marovane.dll" "$tree/$arch/"
  # The native settings tool writes the default file exactly as a module does.
  "$build/linux/marovane-settings" write "$tree/$arch/Marovane.ini"
  cp "$build/windows-$arch/stand.exe" "$build/windows-$arch/marovane-settings.exe" "$tree/tools/$arch/"
done
cp "$build/web/preview.html" "$tree/"
cp docs/settings.md docs/settings.ja.md "$tree/docs/"
cp -r docs/pictures "$tree/docs/"
cp tools/stand/README.md "$tree/docs/stand.md"
cp -r examples/* "$tree/examples/"
readme() { sed "s/@VERSION@/$version/" "$1" | sed 's/\r*$/\r/'; }
readme docs/for-authors.txt > "$tree/README.txt"
# The Japanese one starts with UTF-8's byte-order mark: Notepad before
# Windows 10's 2019 update, and other programs that guess an encoding, may
# read a file without it in the system's code page (Shift-JIS on Japanese
# Windows); with it, every one of them reads UTF-8.
{ printf '\xef\xbb\xbf'; readme docs/for-authors.ja.txt; } > "$tree/README.ja.txt"
crlf LICENSE > "$tree/LICENSE.txt"

# The examples' pictures, through the most faithful module this machine can
# run, in English whatever the language of this machine (as
# docs/pictures/ holds them).
if why32=$(scripts/wine.sh can 32 2>&1); then
  runner=(scripts/wine.sh run 32) stand=$tree/tools/x86/stand.exe module=$tree/x86/Marovane.dll
  drawn="the 32-bit DLL (x86/Marovane.dll) under Wine"
elif why64=$(scripts/wine.sh can 64 2>&1); then
  runner=(scripts/wine.sh run 64) stand=$tree/tools/x64/stand.exe module=$tree/x64/Marovane.dll
  drawn="the 64-bit DLL (x64/Marovane.dll) under 64-bit Wine, since this machine cannot run 32-bit code: $why32"
else
  runner=() stand=$build/linux/stand module=$build/linux/Marovane.so
  drawn="the native module (Marovane.so), since this machine runs no Windows program: $why64"
fi
if ((${#runner[@]})) && [[ -z ${WINEPREFIX:-} ]]; then
  prefix=$(mktemp -d "$build/wineprefix-release.XXXXXX")
  export WINEPREFIX=$prefix WINEDEBUG=-all
  # Where 32-bit programs are not run here, the prefix needs no 32-bit half,
  # which under emulation takes minutes to make.
  if [[ ${runner[2]} == 64 ]]; then
    MAROVANE_NO_EMULATION=1 scripts/wine.sh prefix >/dev/null
  else
    scripts/wine.sh prefix >/dev/null
  fi
fi
for example in examples/*/; do
  example_name=$(basename "$example")
  if ! ${runner[@]+"${runner[@]}"} "$stand" --lang en --settings "${example}Marovane.ini" \
      --trace "$tree/pictures/$example_name.csv" --svg "$tree/pictures/$example_name.svg" \
      "$module" "${example}scenario.txt" >/dev/null; then
    echo "release.sh: drawing the picture of $example with $drawn failed" >&2
    exit 1
  fi
done

(cd "$tree" && find . -type f ! -name SHA256SUMS.txt | LC_ALL=C sort | sed 's|^\./||' |
  xargs sha256sum | sed 's/\r*$/\r/') > "$stage/SHA256SUMS.txt"
mv "$stage/SHA256SUMS.txt" "$tree/"

# Same bytes every time: fixed times, modes and order. The time is
# SOURCE_DATE_EPOCH when set, else the commit's; outside a git checkout,
# without it, the files carry 1980-01-01, and this says so.
if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
  epoch=$SOURCE_DATE_EPOCH
elif ! epoch=$(git log -1 --format=%ct 2>/dev/null) || [[ -z $epoch ]]; then
  epoch=315532800
  echo "release.sh: this is not a git checkout, so the release's files carry 1980-01-01;" \
       "set SOURCE_DATE_EPOCH to give them the time of the sources" >&2
fi
chmod -R u=rwX,go=rX "$tree"
find "$tree" -exec touch -h -d "@$epoch" {} +
mkdir -p "$out"
rm -f "$out/$name.zip"
(cd "$stage" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q -@ "$out/$name.zip")
(cd "$out" && sha256sum "$name.zip" > "$name.zip.sha256")
cp -r "$tree"/. "$out/"
echo "The examples' pictures were drawn by $drawn."
