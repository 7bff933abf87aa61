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
