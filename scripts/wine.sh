#!/usr/bin/env bash
# Wine for the scripts and the tests, in one place: what this machine can run,
# and how to run a Windows program of either width.
#
#   wine.sh probe                  one line each: can it run 32-bit x86 code,
#                                  can it run 64-bit Wine (exit 0 either way)
#   wine.sh can 32|64              exit 0 when it can, else 1 with the reason
#   wine.sh run 32|64 PROGRAM ARG… runs PROGRAM in $WINEPREFIX with the loader
#                                  of that width; exit 77 (a skipped test to
#                                  CTest) with the reason when it cannot
#   wine.sh prefix                 creates $WINEPREFIX when missing and starts
#                                  its server
#   wine.sh stop                   stops that server
#
# Some machines' kernels cannot execute 32-bit code at all: the 32-bit loader
# fails with "Exec format error" there, and so do /usr/bin/wine, wineboot and
# winepath, which go through it. Everything here therefore calls a loader by
# its width, the 64-bit one directly for 64-bit programs, and makes the prefix
# with the 64-bit loader; such a prefix runs 32-bit programs too where the
# machine can. MAROVANE_NO_32BIT=1 makes the probe answer "no 32-bit code",
# so that this fallback can be tried on a machine that does run it.
set -euo pipefail

wine32=/usr/lib/wine/wine
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver  # picks the 64-bit server when there is one

# Prints why this machine cannot run programs of width $1, or nothing when it can.
why_not() {
  case $1 in
    32)
      if [[ -n "${MAROVANE_NO_32BIT:-}" && "${MAROVANE_NO_32BIT}" != 0 ]]; then
        echo "MAROVANE_NO_32BIT is set"
        return
      fi
      [[ -x $wine32 ]] || { echo "the 32-bit Wine loader ($wine32) is not installed"; return; }
      # A loader that only runs under a user-mode emulator is far too slow to test with.
      local entry
      for entry in /proc/sys/fs/binfmt_misc/*; do
        [[ -f $entry ]] || continue
        if grep -q '^enabled' "$entry" 2>/dev/null && grep -q '^interpreter .*qemu-i386' "$entry" 2>/dev/null; then
          echo "32-bit code runs here only under emulation ($(basename "$entry"))"
          return
        fi
      done
      local out
      if ! out=$("$wine32" --version 2>&1); then
        echo "the kernel cannot execute 32-bit x86 code (${out##*: })"
      fi
      ;;
    64)
      [[ -x $wine64 ]] || { echo "the 64-bit Wine loader ($wine64) is not installed"; return; }
      local out
      if ! out=$("$wine64" --version 2>&1); then
        echo "the 64-bit Wine loader does not start (${out##*: })"
      fi
      ;;
    *)
      echo "usage: wine.sh can|run 32|64 ..." >&2
      exit 2
      ;;
  esac
}

ensure_prefix() {
  : "${WINEPREFIX:?set WINEPREFIX to a throwaway directory}"
  export WINEDEBUG=-all
  local why
  why=$(why_not 64)
  if [[ -n $why ]]; then
    echo "wine.sh: cannot make a Wine prefix: $why" >&2
    exit 1
  fi
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    mkdir -p "$WINEPREFIX"
    if ! WINEARCH=win64 WINELOADER=$wine64 "$wine64" wineboot -i </dev/null >/dev/null 2>&1; then
      echo "wine.sh: making the Wine prefix $WINEPREFIX failed" >&2
      exit 1
    fi
    "$wineserver" -w
  fi
  # Keep one server, and the prefix's services, up for the whole run, started
  # here away from every test's output pipes: a test whose program started
  # them would otherwise wait for them to exit.
  "$wineserver" -p </dev/null >/dev/null 2>&1
  WINELOADER=$wine64 "$wine64" wineboot </dev/null >/dev/null 2>&1
  echo "wine prefix ready: $WINEPREFIX"
}

case ${1:-} in
  probe)
    for bits in 32 64; do
      why=$(why_not $bits)
      echo "$bits-bit Windows programs: ${why:+no, }${why:-yes}"
    done
    ;;
  can)
    why=$(why_not "${2:-}")
    [[ -z $why ]] || { echo "$why" >&2; exit 1; }
    ;;
  run)
    bits=${2:-}
    shift 2 || { echo "usage: wine.sh run 32|64 PROGRAM [ARG...]" >&2; exit 2; }
    why=$(why_not "$bits")
    if [[ -n $why ]]; then
      echo "skipped: this machine cannot run $bits-bit Windows programs: $why"
      exit 77
    fi
    export WINEDEBUG=${WINEDEBUG:--all}
    if [[ $bits == 32 ]]; then
      unset WINELOADER
      exec "$wine32" "$@"
    fi
    WINELOADER=$wine64 exec "$wine64" "$@"
    ;;
  prefix) ensure_prefix ;;
  stop)
    WINEDEBUG=-all "$wineserver" -k 2>/dev/null || true
    ;;
  *)
    sed -n '2,/^set -e/{/^set -e/d;s/^# \{0,1\}//;p}' "$0" >&2
    exit 2
    ;;
esac
