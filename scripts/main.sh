#!/usr/bin/env bash
# The main job: builds the 32-bit and 64-bit Marovane.dll into dist/, each with
# a Marovane.ini of the default settings (written by the module's own
# settings code) and a short text for vehicle authors, then drives a module
# through the sample scenarios with the test stand and leaves the traces and
# pictures in dist/preview/. The preview comes from the 32-bit DLL under Wine
# where this machine runs 32-bit code, else from the 64-bit DLL under 64-bit
# Wine, else from the native build; the pictures are the same. Installs what
# is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

step="installing what is missing"
fail() {
  local status=$?
  echo "main.sh: failed while $step (exit status $status); the messages above say why." >&2
}
trap fail ERR
scripts/ensure-deps.sh

for preset in windows-x86 windows-x64 linux; do
  step="configuring the $preset build"
  cmake --preset "$preset" >/dev/null
  step="building the $preset build"
  cmake --build --preset "$preset" --target Marovane stand marovane-settings
done

step="assembling dist/"
rm -rf dist
for arch in x86 x64; do
  mkdir -p "dist/$arch"
  cp "build/windows-$arch/Marovane.dll" "dist/$arch/"
  # The native settings tool writes the default file exactly as a module does.
  build/linux/marovane-settings write "dist/$arch/Marovane.ini"
  cp docs/for-authors.txt "dist/$arch/README.txt"
done
mkdir -p dist/tools dist/examples dist/docs
cp build/windows-x86/stand.exe build/windows-x86/marovane-settings.exe dist/tools/
cp tools/stand/README.md dist/tools/stand.md
cp -r examples/* dist/examples/
cp -r docs/settings.md docs/pictures dist/docs/

# The preview, through the most faithful module this machine can run.
step="choosing the module for the preview"
prefix=build/wineprefix-main
cleanup() {
  if [[ -d $prefix ]]; then
    WINEPREFIX="$PWD/$prefix" scripts/wine.sh stop
    rm -rf "$prefix"
  fi
}
trap cleanup EXIT
if why32=$(scripts/wine.sh can 32 2>&1); then
  runner=(scripts/wine.sh run 32) stand=dist/tools/stand.exe module=dist/x86/Marovane.dll
  drawn="the 32-bit DLL (dist/x86/Marovane.dll) under Wine"
elif why64=$(scripts/wine.sh can 64 2>&1); then
  runner=(scripts/wine.sh run 64) stand=build/windows-x64/stand.exe module=dist/x64/Marovane.dll
  drawn="the 64-bit DLL (dist/x64/Marovane.dll) under 64-bit Wine, since this machine cannot run 32-bit code: $why32"
else
  runner=() stand=build/linux/stand module=build/linux/Marovane.so
  drawn="the native module (build/linux/Marovane.so), since this machine runs no Windows program: $why64"
fi
if ((${#runner[@]})); then
  step="making a Wine prefix for the preview"
  export WINEDEBUG=-all WINEPREFIX="$PWD/$prefix"
  rm -rf "$prefix"
  scripts/wine.sh prefix >/dev/null
fi
mkdir -p dist/preview
for example in examples/*/; do
  name=$(basename "$example")
  step="drawing the preview of examples/$name with $drawn"
  ${runner[@]+"${runner[@]}"} "$stand" --settings "${example}Marovane.ini" \
    --trace "dist/preview/$name.csv" --svg "dist/preview/$name.svg" \
    "$module" "${example}scenario.txt"
done

echo
echo "The preview was drawn by $drawn."
echo "dist/ is ready:"
find dist -type f | sort | sed 's/^/  /'
