#!/usr/bin/env bash
# A document and its translation say the same things in the same places:
# - the same headings, at the same levels and in the same order, each naming
#   the same `code` (a Markdown heading, or a plain-text line underlined with
#   = or -, whose underline is as wide as the line, a full-width character
#   counting two columns);
# - in Markdown, the same code blocks, pictures, link targets and generated
#   parts (<!-- keys -->, <!-- check-example NAME -->; what lies between their
#   markers is each language's own, and docs_generated_test.sh checks it),
#   in the same order; and every link of either document leads somewhere: to
#   a file that exists, and to a heading that the file has;
# - in plain text, the same files listed (the lines indented by two), the
#   same commands (the lines indented by seven or more that hold a path) and
#   the version's place.
# What differs is named with its lines, and the test fails.
#   docs_in_step_test.sh ORIGINAL TRANSLATION
set -uo pipefail
original=$1 translation=$2
status=0

# The parts of FILE that must be the same in every language, one a line,
# each starting with its kind; "heading" lines first. Headings carry their
# line number after a tab, for the messages.
parts() {
  perl -CSD -Mutf8 -e '
    use strict; use warnings;
    my ($file) = @ARGV;
    open(my $in, "<:encoding(UTF-8)", $file) or die "cannot read $file: $!\n";
    my @lines = map { s/\r?\n\z//r } <$in>;
    $lines[0] =~ s/^\x{FEFF}// if @lines;
    sub columns { my $n = 0; $n += /\p{Ea=W}|\p{Ea=F}/ ? 2 : 1 for split //, $_[0]; $n }
    sub spans { join " ", $_[0] =~ /(`[^`]*`)/g }
    my (@headings, @same);
    if ($file =~ /\.md\z/) {
      my ($fence, $skip, $previous) = ("", "", "blank");
      for my $i (0 .. $#lines) {
        my $line = $lines[$i];
        if ($fence ne "") {
          push @same, "code\t$line";
          $fence = "" if $line =~ /^ {0,3}\Q$fence\E/;
          next;
        }
        if ($line =~ /^<!-- (keys|check-example .*) -->$/) {
          push @same, "generated\t$line";
          $skip = "<!-- /" . ($1 eq "keys" ? "keys" : "check-example") . " -->";
          next;
        }
        if ($skip ne "") { $skip = "" if $line eq $skip; next }
        if ($line =~ /^\s*$/) { $previous = "blank"; next }
        if ($line =~ /^ {0,3}(```|~~~)/) { $fence = $1; push @same, "code\t$line"; next }
        if ($line =~ /^ {4,}\S/ && ($previous eq "blank" || $previous eq "code")) {
          push @same, "code\t$line";
          $previous = "code";
          next;
        }
        $previous = "text";
        if ($line =~ /^ {0,3}(#{1,6})\s+(.*?)\s*$/) {
          push @headings, "heading\t$1 " . spans($2) . "\t" . ($i + 1) . ": $line";
        }
        push @same, "picture\t$1" while $line =~ /!\[[^\]]*\]\(([^)\s]+)/g;
        push @same, "link\t$1" while $line =~ /(?<!!)\[[^\]]*\]\(([^)\s]+)/g;
      }
    } else {
      for my $i (0 .. $#lines) {
        my $line = $lines[$i];
        if ($i < $#lines && $line =~ /\S/ && $lines[$i + 1] =~ /^(=+|-+)\s*$/) {
          my $under = $1;
          push @headings, "heading\t" . substr($under, 0, 1) . " " . spans($line) . "\t" . ($i + 1) . ": $line";
          if (length($under) != columns($line)) {
            print "width\t" . ($i + 2) . ": the underline is " . length($under) . " wide, its heading " . columns($line) . "\n";
          }
        }
        push @same, "version" if $line =~ /\@VERSION\@/;
        push @same, "file\t$1" if $line =~ /^  (\S+(?: \S+)*) {2,}\S/;
        push @same, "command\t$line" if $line =~ /^ {7,}\S/ && $line =~ /\\/;
      }
    }
    print "$_\n" for @headings, @same;
  ' "$1"
}

# Every link and picture of the Markdown FILE leads somewhere: to a file
# that exists beside it, and to a heading that the file has (by the anchor
# a Markdown page gives a heading: lower case, punctuation dropped, spaces
# as dashes).
links() {
  perl -CSD -Mutf8 -e '
    use strict; use warnings;
    use File::Basename qw(dirname);
    sub anchors {
      my ($file) = @_;
      open(my $in, "<:encoding(UTF-8)", $file) or return ();
      my (%seen, %anchors, $fence);
      while (my $line = <$in>) {
        $fence = !$fence if $line =~ /^ {0,3}(```|~~~)/;
        next if $fence || $line !~ /^ {0,3}#{1,6}\s+(.*?)\s*$/;
        my $slug = lc $1;
        $slug =~ s/[^\p{L}\p{M}\p{N}\p{Pc}\- ]//g;
        $slug =~ tr/ /-/;
        my $n = $seen{$slug}++;
        $anchors{$n ? "$slug-$n" : $slug} = 1;
      }
      return %anchors;
    }
    my ($file) = @ARGV;
    my $dir = dirname($file);
    my %own = anchors($file);
    open(my $in, "<:encoding(UTF-8)", $file) or die "cannot read $file: $!\n";
    my ($number, $fence) = (0, 0);
    my $bad = 0;
    while (my $line = <$in>) {
      $number++;
      $fence = !$fence if $line =~ /^ {0,3}(```|~~~)/;
      next if $fence;
      $line =~ s/`[^`]*`//g;
      while ($line =~ /\]\(([^)\s]+)/g) {
        my $target = $1;
        next if $target =~ /^[a-z][a-z0-9+.-]*:/i;
        my ($path, $anchor) = split /#/, $target, 2;
        my %anchors = %own;
        if ($path ne "") {
          if (!-e "$dir/$path") { print "$file:$number: $target: there is no $dir/$path\n"; $bad = 1; next }
          %anchors = anchors("$dir/$path") if defined $anchor;
        }
        if (defined $anchor && !$anchors{$anchor}) {
          print "$file:$number: $target: no heading there has the anchor #$anchor\n";
          $bad = 1;
        }
      }
    }
    exit $bad;
  ' "$1"
}

mine=$(parts "$original") || exit 2
theirs=$(parts "$translation") || exit 2

headings() { sed -n 's/^heading\t\([^\t]*\)\t.*/\1/p' <<<"$1"; }
if ! diff -u --label "$original" --label "$translation" <(headings "$mine") <(headings "$theirs"); then
  echo "the headings of $original and $translation are out of step: each needs the same headings," \
       "at the same levels, in the same order, naming the same \`code\`. They are:" >&2
  { echo "$original:"; sed -n 's/^heading\t[^\t]*\t/  /p' <<<"$mine"; } >&2
  { echo "$translation:"; sed -n 's/^heading\t[^\t]*\t/  /p' <<<"$theirs"; } >&2
  status=1
fi

for pair in "$original:$mine" "$translation:$theirs"; do
  file=${pair%%:*}
  widths=$(sed -n 's/^width\t/  line /p' <<<"${pair#*:}")
  if [[ -n $widths ]]; then
    echo "$file: an underline is not as wide as its heading (a full-width character is two columns):" >&2
    echo "$widths" >&2
    status=1
  fi
done

same() { grep -v -e '^heading' -e '^width' <<<"$1"; }
if ! diff -u --label "$original" --label "$translation" <(same "$mine") <(same "$theirs"); then
  echo "$original and $translation differ in what must be the same in both languages" \
       "(code, pictures, links, generated parts; files listed, commands, the version): make them agree" >&2
  status=1
fi

if [[ $original == *.md ]]; then
  links "$original" >&2 || status=1
  links "$translation" >&2 || status=1
fi

((status == 0)) && echo "$original and $translation are in step"
exit $status
