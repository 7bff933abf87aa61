#!/usr/bin/env bash
# Wine for the scripts and the tests, in one place: what this machine can run,
# and how to run a Windows program of either width.
#
#   wine.sh probe                  how this machine runs 32-bit x86 code
#                                  (natively, by emulation and how, or not,
#                                  and why) and whether it runs 64-bit Wine;
#                                  exit 0 either way
#   wine.sh can 32|64              exit 0 when every program of that width
#                                  runs here at full speed (or, by emulation,
#                                  with MAROVANE_EMULATE_ALL=1), else 1 with
#                                  the reason
#   wine.sh run 32|64 PROGRAM ARG… runs PROGRAM in $WINEPREFIX with the loader
#                                  of that width; exit 77 (a skipped test to
#                                  CTest) with the reason when it cannot
#   wine.sh prefix                 creates $WINEPREFIX when missing and starts
#                                  its server
#   wine.sh stop                   stops that server
#
# run, prefix and stop need WINEPREFIX, so that nothing ever touches the
# user's own ~/.wine.
#
# Some machines' kernels cannot execute 32-bit code at all: the 32-bit loader
# fails with "Exec format error" there, and so do /usr/bin/wine, wineboot and
# winepath, which go through it. Everything here therefore calls a loader by
# its width, the 64-bit one directly for 64-bit programs, and makes the prefix
# with the 64-bit loader; such a prefix runs 32-bit programs too.
#
# On such a machine 32-bit programs run by emulation: qemu-i386-static runs
# the 32-bit loader, inside a user and mount namespace of its own in which a
# private binfmt_misc sends every other 32-bit program the loader starts to
# the emulator too. The registration lives and dies with the namespace; the
# machine itself is left as it was. Emulation is some 50 times slower, so
# there `run 32` runs only the tests marked MAROVANE_SMOKE=1 (a smoke set of
# the 32-bit DLL) and skips the rest, unless MAROVANE_EMULATE_ALL=1.
#
# MAROVANE_NO_32BIT=1 makes the probe take the kernel for one that cannot
# execute 32-bit code, and MAROVANE_NO_EMULATION=1 for one where emulation
# cannot be set up either, so that each answer can be tried on any machine.
set -euo pipefail

wine32=/usr/lib/wine/wine
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver  # picks the 64-bit server when there is one
qemu=/usr/bin/qemu-i386-static
# 32-bit x86 ELF programs, executable or shared, to the emulator; F: the
# emulator is opened now, so it is found from any mount namespace.
binfmt=':marovane-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':F'

set_flag() { [[ -n "${!1:-}" && "${!1}" != 0 ]]; }

# Inside the namespace: the private binfmt_misc, then the loader through the
# emulator (which then need not start itself again through the preloader).
# With --boot: the 64-bit wineboot that makes a prefix, whose 32-bit programs
# (they fill the prefix's 32-bit half, syswow64) go to the emulator too.
if [[ ${1:-} == --in-namespace ]]; then
  shift
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  printf '%s' "$binfmt" > /proc/sys/fs/binfmt_misc/register
  [[ ${1:-} == --version ]] && exec "$qemu" "$wine32" --version
  export WINELOADERNOEXEC=1
  if [[ ${1:-} == --boot ]]; then
    WINEARCH=win64 WINELOADER=$wine64 "$wine64" wineboot -i </dev/null >/dev/null 2>&1
    exec "$wineserver" -w
  fi
  exec "$qemu" "$wine32" "$@"
fi

# How this machine runs 32-bit x86 code: sets `mode32` to native, emulated or
# none, `how32` to how it is emulated or why it is not, and, when emulated,
# `via32` to system (the system registers the emulator) or namespace.
probe32() {
  mode32=none how32="" via32=""
  [[ -x $wine32 ]] || { how32="the 32-bit Wine loader ($wine32) is not installed"; return; }
  local why=""
  if set_flag MAROVANE_NO_32BIT; then
    why="MAROVANE_NO_32BIT is set"
  else
    # An emulator the system itself registered runs 32-bit programs already.
    local entry
    for entry in /proc/sys/fs/binfmt_misc/*; do
      [[ -f $entry ]] || continue
      if grep -q '^enabled' "$entry" 2>/dev/null && grep -q '^interpreter .*qemu-i386' "$entry" 2>/dev/null; then
        mode32=emulated via32=system how32="the emulator the system registers ($(basename "$entry"))"
        return
      fi
    done
    local out
    if out=$("$wine32" --version 2>&1); then
      mode32=native
      return
    fi
    why="the kernel cannot execute 32-bit x86 code (${out##*: })"
  fi
  if set_flag MAROVANE_NO_EMULATION; then
    how32="$why, and MAROVANE_NO_EMULATION is set"
  elif [[ ! -x $qemu ]]; then
    how32="$why, and there is no emulator (qemu-user-static is not installed)"
  elif ! unshare --user --map-root-user --mount -- "$0" --in-namespace --version >/dev/null 2>&1; then
    how32="$why, and the emulator cannot be set up (no user namespaces, or no binfmt_misc of their own)"
  else
    mode32=emulated via32=namespace
    how32="qemu-i386-static in a private binfmt_misc of a user namespace, as $why"
  fi
}

# Prints why, as probe32 found it, 32-bit programs cannot run here at full
# use, or nothing when they can.
why_not_32() {
  case $mode32 in
    native) ;;
    emulated) set_flag MAROVANE_EMULATE_ALL || echo "32-bit code runs here only by emulation ($how32), some 50 times slower: only the smoke set runs (MAROVANE_EMULATE_ALL=1 runs every test)" ;;
    none) echo "$how32" ;;
  esac
}

# Prints why this machine cannot run programs of width $1, or nothing when it can.
why_not() {
  case $1 in
    32)
      probe32
      why_not_32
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
    # wineboot fills the prefix's 32-bit half by starting 32-bit programs:
    # where only the emulator runs them, it boots where they go to it.
    probe32
    if [[ $mode32 == emulated && $via32 == namespace ]]; then
      boot=(unshare --user --map-root-user --mount -- "$0" --in-namespace --boot)
    else
      boot=(env WINEARCH=win64 WINELOADER=$wine64 "$wine64" wineboot -i)
    fi
    if ! "${boot[@]}" </dev/null >/dev/null 2>&1 || [[ ! -f "$WINEPREFIX/system.reg" ]]; then
      echo "wine.sh: making the Wine prefix $WINEPREFIX failed" >&2
      exit 1
    fi
    "$wineserver" -w
    if [[ $mode32 != none && ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]]; then
      echo "wine.sh: the Wine prefix $WINEPREFIX was made without its 32-bit half" \
           "(drive_c/windows/syswow64), so no 32-bit program would start in it" >&2
      exit 1
    fi
  fi
  # Keep one server, and the prefix's services, up for the whole run, started
  # here away from every test's output pipes: a test whose program started
  # them would otherwise wait for them to exit.
  # A server left running for this prefix (an earlier run's, or one still
  # shutting down) serves as well: -p then exits with 2, having started
  # nothing, which is no failure. Any other failure is.
  # Its words go to a file, not a pipe: the server it starts keeps the
  # descriptor, and a pipe would stay open for as long as the server lives.
  local status=0 said
  said=$(mktemp)
  "$wineserver" -p </dev/null >/dev/null 2>"$said" || status=$?
  if ((status != 0 && status != 2)); then
    echo "wine.sh: starting the Wine server for $WINEPREFIX failed (exit $status): $(cat "$said")" >&2
    rm -f "$said"
    exit 1
  fi
  rm -f "$said"
  if ! WINELOADER=$wine64 "$wine64" wineboot </dev/null >/dev/null 2>&1; then
    echo "wine.sh: starting the services of the Wine prefix $WINEPREFIX failed" >&2
    exit 1
  fi
  echo "wine prefix ready: $WINEPREFIX"
}

case ${1:-} in
  probe)
    probe32
    case $mode32 in
      native) echo "32-bit Windows programs: yes, natively" ;;
      emulated) echo "32-bit Windows programs: yes, by emulation: $how32" ;;
      none) echo "32-bit Windows programs: no, $how32" ;;
    esac
    why=$(why_not 64)
    echo "64-bit Windows programs: ${why:+no, }${why:-yes}"
    ;;
  can)
    why=$(why_not "${2:-}")
    [[ -z $why ]] || { echo "$why" >&2; exit 1; }
    ;;
  run)
    bits=${2:-}
    shift 2 || { echo "usage: wine.sh run 32|64 PROGRAM [ARG...]" >&2; exit 2; }
    : "${WINEPREFIX:?set WINEPREFIX to a throwaway directory made by wine.sh prefix}"
    export WINEDEBUG=${WINEDEBUG:--all}
    if [[ $bits == 32 ]]; then
      probe32
      if [[ $mode32 == emulated ]] && (set_flag MAROVANE_SMOKE || set_flag MAROVANE_EMULATE_ALL); then
        unset WINELOADER
        [[ $via32 == system ]] && exec "$wine32" "$@"
        exec unshare --user --map-root-user --mount -- "$0" --in-namespace "$@"
      fi
      why=$(why_not_32)
    else
      why=$(why_not "$bits")
    fi
    if [[ -n $why ]]; then
      echo "skipped: this machine cannot run $bits-bit Windows programs: $why"
      exit 77
    fi
    if [[ $bits == 32 ]]; then
      unset WINELOADER
      exec "$wine32" "$@"
    fi
    WINELOADER=$wine64 exec "$wine64" "$@"
    ;;
  prefix) ensure_prefix ;;
  stop)
    : "${WINEPREFIX:?set WINEPREFIX to the prefix whose server is to stop}"
    [[ -x $wineserver ]] || exit 0  # no Wine, so no server
    # -k exits 1 when no server runs for the prefix: nothing to stop.
    status=0
    WINEDEBUG=-all "$wineserver" -k 2>/dev/null || status=$?
    ((status == 0 || status == 1)) || { echo "wine.sh: stopping the Wine server of $WINEPREFIX failed (exit $status)" >&2; exit 1; }
    ;;
  *)
    sed -n '2,/^set -e/{/^set -e/d;s/^# \{0,1\}//;p}' "$0" >&2
    exit 2
    ;;
esac
