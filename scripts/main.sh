#!/usr/bin/env bash
# The main job: builds the 32-bit and 64-bit Marovane.dll and the tools of
# both widths, and puts the release together in dist/: each DLL with a
# Marovane.ini of the default settings (written by the module's own settings
# code), the tools, the docs, the examples and their pictures drawn by the
# module through the stand, the preview page (preview.html), README.txt, the
# licence, checksums, and all of it as dist/Marovane-VERSION.zip. Installs
# what is missing first.
#
# The pictures come from the 32-bit DLL under Wine where this machine runs
# 32-bit code, else from the 64-bit DLL under 64-bit Wine, else from the
# native build; the pictures are the same, and the job says which drew them.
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
step="building the preview page"
cmake --preset web >/dev/null
cmake --build --preset web --target preview_page

step="putting the release together in dist/"
rm -rf dist
scripts/release.sh dist

echo
echo "dist/ is ready:"
find dist -type f | LC_ALL=C sort | sed 's/^/  /'
