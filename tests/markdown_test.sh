#!/usr/bin/env bash
# The documents read as Markdown, the way a formatter run over them breaks
# them: every Markdown file git knows in SOURCE_DIR (or the FILEs given),
# outside code, is checked for
# - a heading without its blank: "#The test stand" is plain text;
# - sentences glued together: "wrong.It exits", a line that starts ".Module";
# - a word glued to a bracket or apart from its apostrophe: "it(the",
#   "folder 's", "stand' s";
# - text indented into a code block: a line of a paragraph indented by four
#   or more, or a code block that runs straight on into a paragraph;
# - Japanese broken between two letters: a browser shows the line break in a
#   paragraph as a space, so "設定\nファイル" reads "設定 ファイル". Break after
#   。 or 、, or where a space stands anyway (beside a word in Latin letters).
# Each is named by file and line, and the test fails. The text is read as
# bytes, whatever the locale.
#   markdown_test.sh SOURCE_DIR [FILE...]
set -uo pipefail
export LC_ALL=C
cd "$1" || exit 2
shift
if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.md' | sort -u)
fi
((${#files[@]} > 0)) || { echo "no Markdown files found: is $PWD a git checkout?" >&2; exit 2; }

problems=0
say() {
  echo "$file:$number: $1"
  echo "    $line"
  problems=$((problems + 1))
}

# The text of a line as prose: code spans as a word, without link targets
# and URLs.
prose() {
  local s=$1
  s=$(sed -E 's/``[^`]*``/code/g; s/`[^`]*`/code/g; s/\]\([^)]*\)/]/g; s#https?://[^ )>]*##g' <<<"$s")
  printf '%s' "$s"
}

indent_of() { local s=${1%%[! ]*}; echo ${#s}; }

# The patterns, kept in variables as bash's [[ =~ ]] wants them.
fence_re='^ {0,3}(```|~~~)'
comment_re='^ {0,3}<!--'
item_re='^( *([-*+]|[0-9]+[.)]) +)'
heading_re='^ {0,3}#{1,6}[^#[:space:]]'
glued_re='[a-z)][.!?][A-Z][a-z]'
starts_re='^[[:space:]]*[.,;:!?][A-Za-z]'
bracket_re='[A-Za-z][(][a-z][a-z]'
apostrophe_re="[A-Za-z] '[a-z]|[A-Za-z]' s([^A-Za-z]|\$)"
# A Japanese letter in UTF-8: kana (with the long-vowel mark), 々, or a
# kanji; the text's emphasis marks around it do not count.
japanese=$'(\xe3[\x81-\x83][\x80-\xbf]|\xe3\x80\x85|[\xe4-\xe9][\x80-\xbf][\x80-\xbf])'
ends_japanese_re="${japanese}[*_]*[[:space:]]*\$"
starts_japanese_re="^[[:space:]]*[*_]*${japanese}"

for file in "${files[@]}"; do
  [[ -f $file ]] || continue
  number=0
  fence=""       # the fence of the open fenced block, if any
  comment=0      # inside an HTML comment
  code=0         # inside an indented code block
  previous=blank # the kind of the line before: blank, text or code
  content=0      # the content indent of the list item the text is in
  while IFS= read -r line || [[ -n $line ]]; do
    number=$((number + 1))
    line=${line%$'\r'}
    if [[ -n $fence ]]; then
      [[ $line =~ ^\ {0,3}$fence ]] && fence=""
      continue
    fi
    if ((comment)); then
      [[ $line == *"-->"* ]] && comment=0
      continue
    fi
    if [[ -z ${line//[[:space:]]/} ]]; then
      [[ $previous == code ]] && previous=blankAfterCode || previous=blank
      continue
    fi
    spaces=$(indent_of "$line")
    if [[ $line =~ $fence_re ]]; then
      fence=${BASH_REMATCH[1]}
      previous=blank
      continue
    fi
    if [[ $line =~ $comment_re ]]; then
      [[ $line == *"-->"* ]] || comment=1
      previous=blank
      continue
    fi
    # A list item sets where its text starts; text left of that ends it.
    if [[ $line =~ $item_re ]]; then
      content=${#BASH_REMATCH[1]}
    elif ((spaces < content)) && [[ $previous != text ]]; then
      content=0
    fi
    if ((spaces >= content + 4)); then
      if [[ $previous == text ]]; then
        say "a line of text indented by $spaces: it reads on as the paragraph above, but looks like code; indent it as the paragraph"
      else
        previous=code
        continue
      fi
    fi
    if [[ $previous == code ]]; then
      say "a code block runs straight on into this line: put a blank line after the code, or indent the text back into its paragraph"
    fi
    if [[ $previous == text && ! $line =~ $item_re && $prior =~ $ends_japanese_re ]]; then
      end=${BASH_REMATCH[1]}
      if [[ $line =~ $starts_japanese_re ]]; then
        say "Japanese broken between '$end' and '${BASH_REMATCH[1]}': the line break shows as a space there; break after 。 or 、, or join the lines"
      fi
    fi
    previous=text
    prior=$line
    text=$(prose "$line")
    if [[ $text =~ $heading_re ]]; then
      say "'${text%% *}' is no heading: a space belongs after the #"
    fi
    if [[ $text =~ $glued_re ]]; then
      say "sentences glued together at '${BASH_REMATCH[0]}': a space belongs after the full stop"
    fi
    if [[ $text =~ $starts_re ]]; then
      mark=${BASH_REMATCH[0]}
      say "a line starts with '${mark##*[[:space:]]}': the mark belongs to the line above"
    fi
    if [[ $text =~ $bracket_re ]]; then
      say "a word glued to a bracket at '${BASH_REMATCH[0]}': a space belongs before the '('"
    fi
    if [[ $text =~ $apostrophe_re ]]; then
      say "an apostrophe apart from its word at '${BASH_REMATCH[0]}'"
    fi
  done <"$file"
done
if ((problems)); then
  echo "$problems problem(s) in the Markdown: the documents would not read as written" >&2
  exit 1
fi
echo "${#files[@]} Markdown files read cleanly"
