#include "platform/profile_file.h"

#include <algorithm>
#include <climits>
#include <tuple>
#include <utility>
#include <vector>

namespace profile {
namespace {

// Both tests answer most characters with their first comparison: the scans
// below make them for every character of a file.
bool IsBlank(char16_t c) {
  return c <= u' ' && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' ||
                       c == u'\f' || c == 0x1A);
}

bool IsLineEnd(char16_t c) { return c <= u'\r' && (c == u'\r' || c == u'\n'); }

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && IsBlank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Names match case-insensitively; `b` must be trimmed already.
bool SameTrimmedName(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool SameAsciiName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Lower(static_cast<unsigned char>(x)) == Lower(static_cast<unsigned char>(y));
         });
}

// Appends bytes as code units, one each.
void AppendWidened(std::u16string& out, std::string_view s) {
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
bool NextLine(const std::u16string& u, size_t& pos, Line& line) {
  constexpr size_t npos = std::u16string_view::npos;
  const size_t size = u.size();
  while (pos < size) {
    size_t end = pos, equals = npos, close = npos;
    for (; end < size; ++end) {
      const char16_t c = u[end];
      if (c > u'=') {
        if (c == u']') close = end;
      } else if (c == u'=') {
        if (equals == npos) equals = end;
      } else if (IsLineEnd(c)) {
        break;
      }
    }
    size_t first = pos;
    size_t last = end;
    while (first < last && IsBlank(u[first])) ++first;
    while (last > first && IsBlank(u[last - 1])) --last;
    pos = end;
    while (pos < size && IsLineEnd(u[pos])) ++pos;
    if (first == last) continue;

    // Blanks are neither '=' nor ']', so both marks lie inside [first, last).
    line = Line{end, first, last, false, {}, npos};
    const std::u16string_view all(u);
    if (u[first] == u'[' && close != npos) {
      line.header = true;
      line.name = Trim(all.substr(first + 1, close - first - 1));
    } else {
      line.name = Trim(all.substr(first, (equals == npos ? last : equals) - first));
      line.equals = equals;
    }
    return true;
  }
  return false;
}

std::u16string_view ValueOf(const std::u16string& u, const Line& line) {
  if (line.equals == std::u16string_view::npos) return {};
  std::u16string_view v =
      Trim(std::u16string_view(u).substr(line.equals + 1, line.last - line.equals - 1));
  if (v.size() >= 2 && v.front() == v.back() && (v.front() == u'"' || v.front() == u'\'')) {
    v = v.substr(1, v.size() - 2);
  }
  return v;
}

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
            g.sectionEnd = line.end;
            current = &g;
            break;
          }
        }
        continue;
      }
      if (current == nullptr) continue;
      current->sectionEnd = line.end;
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
  };
  std::vector<Key> keys_;
};

}  // namespace

ProfileText Decode(std::string_view bytes) {
  ProfileText text;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 &&
      ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    text.encoding = byte(0) == 0xFF ? Encoding::Utf16LE : Encoding::Utf16BE;
    const bool little = text.encoding == Encoding::Utf16LE;
    text.units.resize(bytes.size() / 2);
    for (size_t k = 0; k < text.units.size(); ++k) {
      const unsigned lo = little ? byte(2 * k) : byte(2 * k + 1);
      const unsigned hi = little ? byte(2 * k + 1) : byte(2 * k);
      text.units[k] = static_cast<char16_t>(lo | (hi << 8));
    }
    if (bytes.size() % 2 != 0) text.oddByte.assign(1, bytes.back());
    text.bodyStart = 1;
    return text;
  }
  AppendWidened(text.units, bytes);
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    text.bodyStart = 3;
  }
  return text;
}

std::string Encode(const ProfileText& text) {
  const std::u16string& u = text.units;
  if (text.encoding == Encoding::Bytes) {
    std::string out(u.size(), '\0');
    std::transform(u.begin(), u.end(), out.begin(),
                   [](char16_t c) { return static_cast<char>(c); });
    return out + text.oddByte;
  }
  // UTF-16: each unit as two bytes, in the order of the file's mark.
  const size_t hiAt = text.encoding == Encoding::Utf16BE ? 0 : 1;
  std::string out(2 * u.size(), '\0');
  for (size_t k = 0; k < u.size(); ++k) {
    out[2 * k + hiAt] = static_cast<char>(u[k] >> 8);
    out[2 * k + 1 - hiAt] = static_cast<char>(u[k] & 0xFF);
  }
  return out.append(text.oddByte);
}

void FindValues(const ProfileText& text, std::span<Lookup> lookups) {
  const KeyScan scan(text, lookups);
  for (size_t i = 0; i < lookups.size(); ++i) {
    const Line* line = scan.KeyLine(i);
    lookups[i].found = line != nullptr;
    if (line != nullptr) lookups[i].value.assign(ValueOf(text.units, *line));
  }
}

IntReading ReadInt(std::u16string_view value) {
  IntReading r;
  r.empty = value.empty();
  size_t i = 0;
  while (i < value.size() && value[i] <= u' ') ++i;  // any control character or space
  bool negative = false;
  if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) negative = value[i++] == u'-';
  uint32_t base = 10;
  if (i + 1 < value.size() && value[i] == u'0') {
    switch (value[i + 1]) {
      case u'x':
        base = 16;
        break;
      case u'o':
        base = 8;
        break;
      case u'b':
        base = 2;
        break;
      default:
        break;
    }
    if (base != 10) i += 2;
  }
  uint32_t number = 0;
  uint64_t exact = 0;  // the number as written, held at 2^33 once beyond it
  for (; i < value.size(); ++i) {
    const char16_t c = value[i];
    uint32_t digit = base;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    if (digit >= base) break;
    number = number * base + digit;
    exact = std::min<uint64_t>(exact * base + digit, uint64_t{1} << 33);
    r.digits = true;
  }
  r.end = i;
  r.value = static_cast<int32_t>(negative ? 0u - number : number);
  r.wrapped = exact > (negative ? uint64_t{1} << 31 : INT32_MAX);
  return r;
}

int32_t ParseInt(std::u16string_view value, int32_t fallback) {
  return value.empty() ? fallback : ReadInt(value).value;
}

bool SameName(std::u16string_view name, std::string_view asked) {
  return SameTrimmedName(name, Trim(asked));
}

void LineReader::Feed(std::string_view bytes) {
  if (!known_) {
    head_.append(bytes);
    if (head_.size() < 3) return;
    Decide();
    return;
  }
  Units(bytes);
}

void LineReader::Finish() {
  if (!known_) Decide();
  EndLine();
}

void LineReader::Decide() {
  known_ = true;
  const size_t size = head_.size();
  auto byte = [&](size_t i) { return static_cast<unsigned char>(head_[i]); };
  size_t skip = 0;
  if (size >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    encoding_ = Encoding::Utf16LE, skip = 2;
  } else if (size >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
    encoding_ = Encoding::Utf16BE, skip = 2;
  } else if (size >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    skip = 3;
  }
  std::string head;
  head.swap(head_);
  Units(std::string_view(head).substr(skip));
}

void LineReader::Units(std::string_view bytes) {
  if (encoding_ == Encoding::Bytes) {
    for (const char c : bytes) Unit(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return;
  }
  const bool little = encoding_ == Encoding::Utf16LE;
  for (const char c : bytes) {
    if (oddByte_.empty()) {
      oddByte_.assign(1, c);
      continue;
    }
    const auto first = static_cast<unsigned char>(oddByte_[0]);
    const auto second = static_cast<unsigned char>(c);
    oddByte_.clear();
    Unit(static_cast<char16_t>(little ? first | second << 8 : second | first << 8));
  }
}

void LineReader::Unit(char16_t c) {
  if (!IsLineEnd(c)) {
    afterCarriageReturn_ = false;
    line_ += c;
    return;
  }
  EndLine();
  // An editor's count: CR LF is one line end, a lone CR or LF one each.
  if (c == u'\r' || !afterCarriageReturn_) ++number_;
  afterCarriageReturn_ = c == u'\r';
}

void LineReader::EndLine() {
  size_t pos = 0;
  Line line;
  if (NextLine(line_, pos, line)) {
    const std::u16string_view all(line_);
    visit_(ProfileLine{number_, line.header, line.name, line.equals != std::u16string_view::npos,
                       line.header ? std::u16string_view() : ValueOf(line_, line),
                       all.substr(line.first, line.last - line.first)});
  }
  line_.clear();
}

void SetValue(ProfileText& text, std::string_view section, std::string_view key,
              std::string_view value) {
  const std::string keyText(key), valueText(value), sectionText(section);
  const platform::ProfileString entry{sectionText.c_str(), keyText.c_str(), valueText.c_str()};
  WriteStrings(text, {&entry, 1});
}

void ReadInts(const ProfileText& text, std::span<platform::ProfileInt> entries) {
  const KeyScan scan(text, entries);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (const Line* line = scan.KeyLine(i)) {
      entries[i].value = ParseInt(ValueOf(text.units, *line), entries[i].value);
    }
  }
}

void WriteStrings(ProfileText& text, std::span<const platform::ProfileString> entries) {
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
    const platform::ProfileString& e = entries[i];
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
    const platform::ProfileString& e = entries[edit.entry];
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

std::string NewFile(std::span<const platform::ProfileString> entries) {
  ProfileText text;
  WriteStrings(text, entries);
  return Encode(text);
}

}  // namespace profile
