#!/usr/bin/env bash
# Makes sure the Wine prefix named by WINEPREFIX exists, creating it once per
# test run (the first start in a new prefix takes several seconds), and
# starts its server; `wine_prefix.sh stop` ends the server after the run.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to a throwaway directory}"
export WINEDEBUG=-all
if [[ "${1:-}" == stop ]]; then
  wineserver -k 2>/dev/null || true
  exit 0
fi
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# Keep one server, and the prefix's services, up for the whole run, started
# here away from every test's output pipes: a test whose program started
# them would otherwise wait for them to exit.
wineserver -p </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
echo "wine prefix ready: $WINEPREFIX"
