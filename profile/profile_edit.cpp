#include "profile/profile_edit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "profile/profile_scan.h"

namespace profile {

using namespace scan;

namespace {

// The line end a line added at `at` (the end of a line's text) starts with:
// the one that ends that line, else the text's first, else CRLF.
std::u16string LineEndAt(const std::u16string& u, size_t at, size_t bodyStart) {
  size_t from = at;
  if (from >= u.size() || !IsLineEnd(u[from])) {
    from = bodyStart;
    while (from < u.size() && !IsLineEnd(u[from])) ++from;
    if (from >= u.size()) return u"\r\n";
  }
  return u[from] == u'\r' && from + 1 < u.size() && u[from + 1] == u'\n'
             ? u"\r\n"
             : std::u16string(1, u[from]);
}

}  // namespace

void WriteNumbers(ProfileText& text, std::span<const ProfileInt> entries) {
  const std::u16string& u = text.units;
  const KeyScan scan(text, entries);
  struct Edit {
    size_t at, to;  // [at, to) replaced; at == to inserts
    bool added;     // a key's line added: after a value replaced at the same place
    std::u16string with;
  };
  std::vector<Edit> edits;
  std::vector<std::string> numbers(entries.size());
  std::vector<size_t> elsewhere;  // entries of sections the text lacks
  for (size_t i = 0; i < entries.size(); ++i) {
    const ProfileInt& e = entries[i];
    const bool again =
        std::any_of(entries.begin() + i + 1, entries.end(), [&](const ProfileInt& o) {
          return SameAsciiName(Trim(o.section), Trim(e.section)) &&
                 SameAsciiName(Trim(o.key), Trim(e.key));
        });
    if (again) continue;
    numbers[i] = std::to_string(e.value);
    std::u16string digits;
    AppendWidened(digits, numbers[i]);
    if (const Line* line = scan.KeyLine(i)) {
      if (line->equals == std::u16string_view::npos) {
        edits.push_back(Edit{line->last, line->last, false, u"=" + digits});
        continue;
      }
      // The number as the reader takes it: after the characters it skips,
      // up to where it stops.
      const std::u16string_view value = ValueOf(u, *line);
      const size_t start = static_cast<size_t>(value.data() - u.data());
      size_t from = 0;
      while (from < value.size() && value[from] <= u' ') ++from;
      const IntReading old = ReadInt(value);
      const size_t to = std::max(from, old.end);
      // What follows must not carry the new number on ("1" + "2 ms" reads 12),
      // nor run into it where there was no number ("5" + "abc").
      std::u16string now(value.substr(0, from));
      now += digits;
      now += value.substr(to);
      const IntReading r = ReadInt(now);
      const char16_t next = to < value.size() ? value[to] : u' ';
      const bool word = (next >= u'0' && next <= u'9') || (next >= u'a' && next <= u'z') ||
                        (next >= u'A' && next <= u'Z');
      if (r.value != e.value || r.end != from + digits.size() || (!old.digits && word)) {
        digits += u' ';
      }
      edits.push_back(Edit{start + from, start + to, false, std::move(digits)});
    } else if (scan.SectionMet(i)) {
      const size_t at = scan.KeysEnd(i);
      std::u16string added = LineEndAt(u, at, text.bodyStart);
      AppendWidened(added, Trim(std::string_view(e.key)));
      added += u'=';
      added += digits;
      edits.push_back(Edit{at, at, true, std::move(added)});
    } else {
      elsewhere.push_back(i);
    }
  }
  // Keys added at one place keep the entries' order.
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    return a.at != b.at ? a.at < b.at : !a.added && b.added;
  });
  std::u16string out;
  out.reserve(u.size() + 24 * edits.size());
  size_t copied = 0;
  for (const Edit& edit : edits) {
    out.append(u, copied, edit.at - copied);
    out += edit.with;
    copied = edit.to;
  }
  out.append(u, copied);
  // Sections the text lacks go at its end, in the order the entries first
  // name them, each with its keys in the entries' order: written as the
  // lines added above are, with the text's own line end and the keys as the
  // author would type them, so that an LF file stays LF.
  if (!elsewhere.empty()) {
    const std::u16string end = LineEndAt(u, u.size(), text.bodyStart);
    if (out.size() > text.bodyStart && !IsLineEnd(out.back())) out += end;
    std::vector<bool> written(entries.size());
    for (const size_t first : elsewhere) {
      if (written[first]) continue;
      const std::string_view section = Trim(std::string_view(entries[first].section));
      out += u'[';
      AppendWidened(out, section);
      out += u']';
      out += end;
      for (const size_t i : elsewhere) {
        if (written[i] || !SameAsciiName(Trim(std::string_view(entries[i].section)), section)) {
          continue;
        }
        written[i] = true;
        AppendWidened(out, Trim(std::string_view(entries[i].key)));
        out += u'=';
        AppendWidened(out, numbers[i]);
        out += end;
      }
    }
  }
  text.units = std::move(out);
}

}  // namespace profile
