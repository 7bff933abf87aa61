#!/usr/bin/env bash
# Every C++ source of the repository is formatted as its .clang-format says.
#   format_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
mapfile -t sources < <(find bench channels fuzz platform plugin settings tests tools \
  \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "formatting drifted: run clang-format -i on the files named above" >&2
  exit 1
fi
echo "${#sources[@]} sources formatted as .clang-format says"
