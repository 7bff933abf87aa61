// Writing a profile file: every key an entry names made to hold its text,
// in one pass over the text, keeping every byte it does not change.
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "profile/profile_file.h"
#include "profile/profile_scan.h"

namespace profile {

using namespace scan;

void WriteStrings(ProfileText& text, std::span<const profile::ProfileString> entries) {
  const std::u16string& u = text.units;
  const KeyScan scan(text, entries);
  // What the entries do, as one list of edits: a value replaced at its place
  // in the text, a key added after its section's last line (after a value
  // replaced at that place), or a key added to a section that is missing,
  // which goes at the end in the order the sections were first named. A key
  // named twice keeps its first place and takes the later value.
  constexpr size_t kAtTheEnd = std::u16string::npos;
  struct Edit {
    size_t at;            // the value's start, where added keys go, or kAtTheEnd
    size_t to;            // a value replaced: where it ends
    uint32_t newSection;  // at the end: which missing section, in first-named order
    uint32_t order;       // the entries' order, among edits at one place
    uint32_t entry;       // the entry whose section and key it writes
    uint32_t valueOf;     // the entry whose value it writes: the last to name that key
    bool added;           // a key added, not a value replaced
    bool addEquals;       // a value replaced on a key line without '='
  };
  std::vector<Edit> edits;
  edits.reserve(entries.size());
  size_t newSections = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const profile::ProfileString& e = entries[i];
    const auto index = static_cast<uint32_t>(i);
    Edit edit{kAtTheEnd, 0, 0, static_cast<uint32_t>(edits.size()), index, index, true, false};
    if (const Line* line = scan.KeyLine(i)) {
      // The value: after the '=' and its blanks; a line without '=' gets one.
      edit.added = false;
      edit.addEquals = line->equals == std::u16string_view::npos;
      edit.at = edit.addEquals ? line->last : line->equals + 1;
      while (edit.at < line->last && IsBlank(u[edit.at])) ++edit.at;
      edit.to = line->last;
    } else if (scan.SectionMet(i)) {
      edit.at = scan.SectionEnd(i);
    } else {
      const std::string_view section = Trim(e.section);
      auto named = std::find_if(edits.begin(), edits.end(), [&](const Edit& x) {
        return x.at == kAtTheEnd && SameAsciiName(Trim(entries[x.entry].section), section);
      });
      edit.newSection = named != edits.end() ? named->newSection : newSections++;
    }
    auto same = std::find_if(edits.begin(), edits.end(), [&](const Edit& x) {
      return x.at == edit.at && x.added == edit.added && x.newSection == edit.newSection &&
             (!x.added || SameAsciiName(Trim(entries[x.entry].key), Trim(e.key)));
    });
    if (same != edits.end()) {
      same->valueOf = index;
    } else {
      edits.push_back(edit);
    }
  }
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    return std::tie(a.at, a.added, a.newSection, a.order) <
           std::tie(b.at, b.added, b.newSection, b.order);
  });

  std::u16string out;
  out.reserve(u.size() + 40 * entries.size());
  size_t copied = 0;
  const Edit* previous = nullptr;
  for (const Edit& edit : edits) {
    const profile::ProfileString& e = entries[edit.entry];
    const std::string_view value = entries[edit.valueOf].value;
    if (edit.at != kAtTheEnd) {
      out.append(u, copied, edit.at - copied);
      copied = edit.at;
      if (edit.added) {
        out += u"\r\n";
        AppendWidened(out, e.key);
        out += u'=';
        AppendWidened(out, value);
      } else {
        if (edit.addEquals) out += u'=';
        AppendWidened(out, value);
        copied = edit.to;
      }
    } else {
      if (previous == nullptr || previous->at != kAtTheEnd) {
        out.append(u, copied, kAtTheEnd);
        copied = u.size();
        if (out.size() > text.bodyStart && !IsLineEnd(out.back())) out += u"\r\n";
      }
      if (previous == nullptr || previous->at != kAtTheEnd ||
          previous->newSection != edit.newSection) {
        out += u'[';
        AppendWidened(out, e.section);
        out += u"]\r\n";
      }
      AppendWidened(out, e.key);
      out += u'=';
      AppendWidened(out, value);
      out += u"\r\n";
    }
    previous = &edit;
  }
  out.append(u, copied, kAtTheEnd);
  text.units = std::move(out);
}

std::string NewFile(std::span<const profile::ProfileString> entries) {
  ProfileText text;
  WriteStrings(text, entries);
  return Encode(text);
}

}  // namespace profile
