#!/usr/bin/env bash
# Every C++ source of the repository, as git knows them (committed or new,
# not ignored), is formatted as its .clang-format says.
#   format_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
  while read -r f; do [[ -f $f ]] && echo "$f"; done | sort -u)
((${#sources[@]} > 0)) || { echo "no C++ sources found: is $1 a git checkout?" >&2; exit 1; }
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "formatting drifted: run clang-format -i on the files named above" >&2
  exit 1
fi
echo "${#sources[@]} sources formatted as .clang-format says"
