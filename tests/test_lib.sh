# Sourced by the shell tests: a throwaway folder, $work, removed on every way
# out, and a count of failures that fail() adds to and finish() reports.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAILED: $*"
  failed=$((failed + 1))
}
# finish MESSAGE: prints MESSAGE when nothing failed; the test's exit status.
finish() {
  ((failed == 0)) && echo "$1"
  ((failed == 0))
}

# For the tests of Windows programs, called with HOST MODULE RUNNER...
# (RUNNER is scripts/wine.sh run 32|64): sets `host`, `module` and the array
# `runner`, made absolute, as the tests call them from other folders.
windows_program_args() {
  host=$(realpath "$1") module=$(realpath "$2")
  shift 2
  runner=("$@")
  [[ ${#runner[@]} -gt 0 && -e ${runner[0]} ]] && runner[0]=$(realpath "${runner[0]}")
}

# The Unix path $1 as Windows spells it under Wine ("Z:" and backslashes).
windows() { local p="Z:$1"; echo "${p//\//\\}"; }

# The folder $2 with folders added under it so that, as Windows spells it
# under Wine, it and then $3 make a path of exactly $1 characters; each added
# folder's name is at most $4 (99) letters $5 (d).
padded_folder() {
  local length=$1 dir=$2 tail=$3 most=${4:-99} letter=${5:-d}
  local need=$((length - 2 - ${#dir} - ${#tail})) level
  while ((need > 0)); do
    level=$((need > most + 1 ? most + 1 : need))
    ((need - level == 1)) && level=$((level - 1))
    dir+="/$(head -c $((level - 1)) /dev/zero | tr '\0' "$letter")"
    need=$((need - level))
  done
  echo "$dir"
}
