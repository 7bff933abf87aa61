#!/usr/bin/env bash
# The in-step check catches a translation that drifted from its original:
# each change below, made to a copy of a Japanese document, fails the check
# with its message; the copies unchanged pass.
#   catches_test.sh DOCS_IN_STEP_TEST SOURCE_DIR
set -uo pipefail
check=$1 source=$2
source "$source/tests/test_lib.sh"

mkdir "$work/docs"
cp -r "$source/docs/pictures" "$work/docs/"
for pair in settings.md:settings.ja.md for-authors.txt:for-authors.ja.txt; do
  cp "$source/docs/${pair#*:}" "$work/docs/"
  "$check" "$source/docs/${pair%:*}" "$work/docs/${pair#*:}" >/dev/null 2>&1 ||
    fail "docs/${pair#*:}, unchanged, is not in step with docs/${pair%:*}"
done

# The Japanese document, a sed script that changes it, and what the check
# says of it.
while IFS=$'\t' read -r file change says; do
  original=${file/.ja/}
  sed "$change" "$source/docs/$file" >"$work/docs/$file"
  cmp -s "$source/docs/$file" "$work/docs/$file" && fail "'$change' changes nothing in $file"
  out=$("$check" "$source/docs/$original" "$work/docs/$file" 2>&1)
  status=$?
  ((status == 1)) && grep -qF -- "$says" <<<"$out" ||
    fail "$file changed by '$change': exit $status, and not \"$says\" in: $out"
  cp "$source/docs/$file" "$work/docs/$file"
done <<'CHANGES'
settings.ja.md	/^### 力行とブレーキのノッチ表示/d	the headings of
settings.ja.md	s/^## キーの一覧$/### キーの一覧/	the headings of
settings.ja.md	s/^### `Delay`（/### 遅延（/	the headings of
settings.ja.md	s/^## ツール$/## ツール\n\n### 補足/	the headings of
settings.ja.md	s/^    Delay            =400$/    Delay            =500/	differ in what must be the same
settings.ja.md	s/^<!-- check-example typos.ini -->$/<!-- check-example clean.ini -->/	differ in what must be the same
settings.ja.md	s#(pictures/keep-count.svg)#(pictures/keep-count.png)#	there is no
settings.ja.md	s/^## ツール$/## ツール\n\n[キー](#キーの表)/	no heading there has the anchor #キーの表
for-authors.ja.txt	/^ダウンロードしたファイルの確認$/,+1d	the headings of
for-authors.ja.txt	/^列車への組み込み$/{n;s/-$//}	an underline is not as wide
for-authors.ja.txt	/^  docs\\stand.md /d	differ in what must be the same
for-authors.ja.txt	s/check <train>/check <列車>/	differ in what must be the same
for-authors.ja.txt	s/@VERSION@/1.0/	differ in what must be the same
CHANGES

finish "every drift named"
