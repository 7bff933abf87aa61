#include "platform/profile_file.h"

#include <vector>

namespace profile {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' ||
         c == 0x1A;
}

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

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

bool SameName(std::u16string_view a, std::string_view b) {
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::u16string Widen(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char c : s) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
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
// the end of the text.
bool NextLine(const std::u16string& u, size_t& pos, Line& line) {
  while (pos < u.size()) {
    size_t end = pos;
    while (end < u.size() && !IsLineEnd(u[end])) ++end;
    size_t first = pos;
    size_t last = end;
    while (first < last && IsBlank(u[first])) ++first;
    while (last > first && IsBlank(u[last - 1])) --last;
    pos = end;
    while (pos < u.size() && IsLineEnd(u[pos])) ++pos;
    if (first == last) continue;

    const std::u16string_view body(u.data() + first, last - first);
    line = Line{end, first, last, false, {}, std::u16string_view::npos};
    const size_t close = body.rfind(u']');
    if (body.front() == u'[' && close != std::u16string_view::npos) {
      line.header = true;
      line.name = Trim(body.substr(1, close - 1));
    } else {
      const size_t eq = body.find(u'=');
      line.name = Trim(body.substr(0, eq));
      if (eq != std::u16string_view::npos) line.equals = first + eq;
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

enum Where { kNotMet, kInside, kPast };

}  // namespace

ProfileText Decode(std::string_view bytes) {
  ProfileText text;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 &&
      ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    text.encoding = byte(0) == 0xFF ? Encoding::Utf16LE : Encoding::Utf16BE;
    const bool little = text.encoding == Encoding::Utf16LE;
    text.units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const unsigned lo = little ? byte(i) : byte(i + 1);
      const unsigned hi = little ? byte(i + 1) : byte(i);
      text.units += static_cast<char16_t>(lo | (hi << 8));
    }
    if (bytes.size() % 2 != 0) text.oddByte.assign(1, bytes.back());
    text.bodyStart = 1;
    return text;
  }
  text.units = Widen(bytes);
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    text.bodyStart = 3;
  }
  return text;
}

std::string Encode(const ProfileText& text) {
  std::string out;
  out.reserve(text.units.size() * (text.encoding == Encoding::Bytes ? 1 : 2) + 1);
  for (char16_t c : text.units) {
    const char lo = static_cast<char>(c & 0xFF);
    const char hi = static_cast<char>(c >> 8);
    switch (text.encoding) {
      case Encoding::Bytes:
        out += lo;
        break;
      case Encoding::Utf16LE:
        out += lo;
        out += hi;
        break;
      case Encoding::Utf16BE:
        out += hi;
        out += lo;
        break;
    }
  }
  return out + text.oddByte;
}

void FindValues(const ProfileText& text, std::span<Lookup> lookups) {
  for (Lookup& l : lookups) l.found = false;
  // Where the scan stands in each lookup's section.
  std::vector<Where> where(lookups.size(), kNotMet);
  size_t pos = text.bodyStart;
  Line line;
  while (NextLine(text.units, pos, line)) {
    for (size_t i = 0; i < lookups.size(); ++i) {
      Lookup& l = lookups[i];
      if (line.header) {
        // Only the first section of a name counts: any header ends it.
        if (where[i] == kInside) {
          where[i] = kPast;
        } else if (where[i] == kNotMet && SameName(line.name, l.section)) {
          where[i] = kInside;
        }
      } else if (where[i] == kInside && !l.found && SameName(line.name, l.key)) {
        l.found = true;
        l.value.assign(ValueOf(text.units, line));
      }
    }
  }
}

int32_t ParseInt(std::u16string_view value, int32_t fallback) {
  if (value.empty()) return fallback;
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
  }
  return static_cast<int32_t>(negative ? 0u - number : number);
}

void SetValue(ProfileText& text, std::string_view section, std::string_view key,
              std::string_view value) {
  std::u16string& u = text.units;
  size_t pos = text.bodyStart;
  Line line;
  bool inSection = false;
  size_t sectionEnd = 0;  // end of the section's last line so far
  while (NextLine(u, pos, line)) {
    if (line.header) {
      if (inSection) break;
      if (SameName(line.name, section)) {
        inSection = true;
        sectionEnd = line.end;
      }
      continue;
    }
    if (!inSection) continue;
    if (SameName(line.name, key)) {
      if (line.equals == std::u16string_view::npos) {
        u.insert(line.last, u'=' + Widen(value));
      } else {
        size_t from = line.equals + 1;
        while (from < line.last && IsBlank(u[from])) ++from;
        u.replace(from, line.last - from, Widen(value));
      }
      return;
    }
    sectionEnd = line.end;
  }
  if (inSection) {
    u.insert(sectionEnd, u"\r\n" + Widen(key) + u'=' + Widen(value));
    return;
  }
  std::u16string added;
  if (u.size() > text.bodyStart && !IsLineEnd(u.back())) added += u"\r\n";
  added += u'[' + Widen(section) + u"]\r\n" + Widen(key) + u'=' + Widen(value) + u"\r\n";
  u += added;
}

void ReadInts(const ProfileText& text, std::span<platform::ProfileInt> entries) {
  std::vector<Lookup> lookups(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    lookups[i].section = entries[i].section;
    lookups[i].key = entries[i].key;
  }
  FindValues(text, lookups);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (lookups[i].found) entries[i].value = ParseInt(lookups[i].value, entries[i].value);
  }
}

void WriteStrings(ProfileText& text, std::span<const platform::ProfileString> entries) {
  for (const platform::ProfileString& e : entries) SetValue(text, e.section, e.key, e.value);
}

}  // namespace profile
