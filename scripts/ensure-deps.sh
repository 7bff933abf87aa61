#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, and nothing
# that is already there. Run as root. (fonts-noto-cjk: the page's tests lay
# out its Japanese words in a real font, as an author's browser does.)
set -euo pipefail

packages=(cmake g++ make git python3 zip unzip libgtest-dev libbenchmark-dev clang-14 clang-format libclang-rt-14-dev
          g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686
          binutils-mingw-w64-x86-64 wine wine64 wine32:i386 emscripten node-acorn chromium
          fonts-noto-cjk)
# npm comes with some Node.js packages and on its own in Debian's.
command -v npm >/dev/null 2>&1 || packages+=(npm)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})) || [[ -n "${need_update:-}" ]]; then
  echo "installing: ${missing[*]:-(package lists only)}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  ((${#missing[@]})) && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The page test drives the preview page with Playwright from npm, installed
# into web/tests/node_modules as web/tests/package-lock.json pins it, and
# again only when that lock changes: a copy of the lock beside it says which
# one is there, and the page test runs only with that one (elsewhere it is
# skipped, and says why). Where the registry is out of reach this says so
# and goes on: nothing else needs it.
tests=$(cd "$(dirname "$0")/../web/tests" && pwd)
if ! cmp -s "$tests/package-lock.json" "$tests/node_modules/.marovane-lock.json"; then
  echo "installing: Playwright for the page test (npm ci in $tests)" >&2
  if (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
    cp "$tests/package-lock.json" "$tests/node_modules/.marovane-lock.json"
  else
    echo "ensure-deps.sh: npm could not install Playwright (is the npm registry within reach?);" \
         "the page test will be skipped, the rest runs" >&2
  fi
fi

# Where the kernel cannot execute 32-bit code, the 32-bit DLL's smoke tests
# run by emulation (scripts/wine.sh): only there is the emulator installed.
if ! /usr/lib/wine/wine --version >/dev/null 2>&1 ||
   [[ -n "${MAROVANE_NO_32BIT:-}" && "${MAROVANE_NO_32BIT}" != 0 ]]; then
  if ! dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q "install ok installed"; then
    echo "installing: qemu-user-static (this machine runs 32-bit code only by emulation)" >&2
    export DEBIAN_FRONTEND=noninteractive
    [[ -n "${need_update:-}" || ${#missing[@]} -gt 0 ]] || apt-get update -qq
    apt-get install -y -qq --no-install-recommends qemu-user-static >/dev/null
  fi
fi
exit 0
