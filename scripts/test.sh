#!/usr/bin/env bash
# Runs every test: the native build, its sanitizer builds, and (once the
# Windows presets exist) the DLLs under Wine. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

for preset in linux linux-sanitize linux-tsan; do
  echo "== $preset" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
