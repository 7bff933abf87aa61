// The scanning that reading and writing a profile file share: what a file's
// first bytes say of its encoding, what counts as a blank and a line end, how
// a line splits into a header or a key and its value, and where each
// asked-for key stands in a text. For this folder's own code only:
// profile_file.cpp reads a whole text, profile_write.cpp writes one,
// profile_edit.cpp gives an author's file new numbers, and line_reader.cpp
// reads a file line by line. Pure; KeyScan allocates a
// record per key.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_file.h"
#include "text/ascii.h"

namespace profile::scan {

// What a file's first bytes say of its encoding: a UTF-16 byte-order mark
// (FF FE little-endian, FE FF big-endian) or a UTF-8 one (EF BB BF), and how
// many bytes the mark takes; without one, 8-bit bytes and no mark. Needs the
// first three bytes, or all of a shorter file.
struct ByteOrderMark {
  Encoding encoding = Encoding::Bytes;
  size_t bytes = 0;
};
ByteOrderMark ReadMark(std::string_view head);

using ascii::IsBlank;
using ascii::Lower;
using ascii::Trim;

inline bool IsLineEnd(char16_t c) { return c <= u'\r' && (c == u'\r' || c == u'\n'); }

// Names match case-insensitively; `b` must be trimmed already.
inline bool SameTrimmedName(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(static_cast<char16_t>(static_cast<unsigned char>(b[i])))) return false;
  }
  return true;
}

inline bool SameAsciiName(std::string_view a, std::string_view b) {
  return ascii::SameNoCase(a, b);
}

// Appends bytes as code units, one each.
inline void AppendWidened(std::u16string& out, std::string_view s) {
  const size_t at = out.size();
  out.resize(at + s.size());
  std::transform(s.begin(), s.end(), out.begin() + static_cast<ptrdiff_t>(at),
                 [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
}

// One non-blank line: `end` is where its text stops before the line end;
// [first, last) is the trimmed text; `name` is trimmed.
struct Line {
  size_t end = 0;
  size_t first = 0;
  size_t last = 0;
  bool header = false;
  std::u16string_view name;                   // section name, or key name
  size_t equals = std::u16string_view::npos;  // position of the first '='
};

// The next non-blank line at or after `pos`, which moves past it. False at
// the end of the text. One pass over the line finds its end, its first '='
// and its last ']'.
bool NextLine(const std::u16string& u, size_t& pos, Line& line);

// A line an author wrote as a comment: it starts with ';', '#' or "//". The
// reader takes it for a key that no name matches.
inline bool IsComment(const std::u16string& u, const Line& line) {
  const char16_t c = u[line.first];
  return c == u';' || c == u'#' ||
         (c == u'/' && line.first + 1 < line.last && u[line.first + 1] == u'/');
}

// The value of a key line: trimmed, with one pair of matching quotes removed.
std::u16string_view ValueOf(const std::u16string& u, const Line& line);

// Where each of a list of section-and-key pairs stands in a text, found in
// one pass: only the first section of a name is read, any header ends it, and
// the first line of a key's name in it is the key's.
class KeyScan {
 public:
  template <typename Entry>  // anything with `section` and `key`
  KeyScan(const ProfileText& text, std::span<Entry> entries) : keys_(entries.size()) {
    // Each key names its section by the first key of that section, which
    // also keeps the section's state.
    for (size_t i = 0; i < entries.size(); ++i) {
      Key& k = keys_[i];
      k.name = Trim(entries[i].key);
      k.sectionName = Trim(entries[i].section);
      k.section = i;
      for (size_t j = 0; j < i; ++j) {
        if (keys_[j].section == j && SameAsciiName(keys_[j].sectionName, k.sectionName)) {
          k.section = j;
          break;
        }
      }
    }
    size_t pos = text.bodyStart;
    Line line;
    Key* current = nullptr;  // the first key of the section the scan is in, if ours
    while (NextLine(text.units, pos, line)) {
      if (line.header) {
        current = nullptr;
        for (size_t j = 0; j < keys_.size(); ++j) {
          Key& g = keys_[j];
          if (g.section == j && !g.sectionMet && SameTrimmedName(line.name, g.sectionName)) {
            g.sectionMet = true;
            g.sectionEnd = g.keysEnd = line.end;
            current = &g;
            break;
          }
        }
        continue;
      }
      if (current == nullptr) continue;
      current->sectionEnd = line.end;
      if (!IsComment(text.units, line)) current->keysEnd = line.end;
      const size_t group = static_cast<size_t>(current - keys_.data());
      for (Key& k : keys_) {
        if (k.section == group && !k.found && SameTrimmedName(line.name, k.name)) {
          k.found = true;
          k.line = line;
        }
      }
    }
  }

  // The line of entry i's key, or null when its section or key is missing.
  const Line* KeyLine(size_t i) const { return keys_[i].found ? &keys_[i].line : nullptr; }
  // Whether entry i's section is there, and where its last line ends.
  bool SectionMet(size_t i) const { return keys_[keys_[i].section].sectionMet; }
  size_t SectionEnd(size_t i) const { return keys_[keys_[i].section].sectionEnd; }
  // Where the last line of entry i's section that is not a comment ends:
  // its header's end when it has no other.
  size_t KeysEnd(size_t i) const { return keys_[keys_[i].section].keysEnd; }

 private:
  struct Key {
    std::string_view name;         // trimmed
    std::string_view sectionName;  // trimmed
    size_t section = 0;            // the first key of the same section
    bool found = false;
    Line line;
    // Kept by the first key of each section:
    bool sectionMet = false;
    size_t sectionEnd = 0;  // end of the section's last line so far
    size_t keysEnd = 0;     // end of its last line so far that is not a comment
  };
  std::vector<Key> keys_;
};

}  // namespace profile::scan
