#!/usr/bin/env bash
# The main job: builds the 32-bit and 64-bit Marovane.dll into dist/, each with
# a Marovane.ini of the default settings (written by the module's own
# settings code) and a short text for vehicle authors, then drives the 32-bit
# DLL through a sample scenario under Wine with the test stand and leaves the
# trace and a picture in dist/preview/. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

for preset in windows-x86 windows-x64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target Marovane stand marovane-settings
done
# The native settings tool writes the default file exactly as a module does.
cmake --preset linux >/dev/null
cmake --build --preset linux --target marovane-settings

rm -rf dist
for arch in x86 x64; do
  mkdir -p "dist/$arch"
  cp "build/windows-$arch/Marovane.dll" "dist/$arch/"
  build/linux/marovane-settings write "dist/$arch/Marovane.ini"
  cp docs/for-authors.txt "dist/$arch/README.txt"
done
mkdir -p dist/tools dist/examples
cp build/windows-x86/stand.exe build/windows-x86/marovane-settings.exe dist/tools/
cp tools/stand/README.md dist/tools/stand.md
cp -r examples/* dist/examples/
mkdir -p dist/docs
cp -r docs/settings.md docs/pictures dist/docs/

# The preview: the sample scenario through the 32-bit DLL under Wine.
export WINEDEBUG=-all WINEPREFIX="$PWD/build/wineprefix-main"
rm -rf "$WINEPREFIX"
tests/wine_prefix.sh >/dev/null
trap 'tests/wine_prefix.sh stop; rm -rf "$WINEPREFIX"' EXIT
mkdir -p dist/preview
for example in examples/*/; do
  name=$(basename "$example")
  wine dist/tools/stand.exe --settings "${example}Marovane.ini" \
    --trace "dist/preview/$name.csv" --svg "dist/preview/$name.svg" \
    dist/x86/Marovane.dll "${example}scenario.txt"
done

echo
echo "dist/ is ready:"
find dist -type f | sort | sed 's/^/  /'
