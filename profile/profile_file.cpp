/*
 * Turns a file's bytes into code units and back, and reads keys and integers from a text in
 * memory. Decode keeps the byte-order mark in the units, with bodyStart just past it, and sets a
 * UTF-16 file's odd last byte aside in oddByte; Encode writes all of these back, so an unchanged
 * text encodes to the very bytes it came from. FindValues and ReadInts each build one KeyScan over
 * the text, then take each found key line's value through ValueOf. ReadInt is the integer reading
 * that ParseInt and the editing code share.
 */
#include "profile/profile_file.h"

#include <algorithm>
#include <climits>

#include "profile/profile_scan.h"

namespace profile {

using namespace scan;

ProfileText Decode(std::string_view bytes) {
  ProfileText text;
  const ByteOrderMark mark = ReadMark(bytes);
  text.encoding = mark.encoding;
  if (mark.encoding == Encoding::Bytes) {
    // An 8-bit file widens one byte to one unit, so bodyStart counts units too: 3 after a UTF-8
    // mark, else 0.
    AppendWidened(text.units, bytes);
    text.bodyStart = mark.bytes;
    return text;
  }
  // UTF-16: the mark is kept as the first unit, and skipped.
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const bool little = mark.encoding == Encoding::Utf16LE;
  // A 5-byte UTF-16 file gives 2 units, and its fifth byte goes to oddByte.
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

std::string Encode(const ProfileText& text) {
  const std::u16string& u = text.units;
  if (text.encoding == Encoding::Bytes) {
    std::string out(u.size(), '\0');
    std::transform(u.begin(), u.end(), out.begin(),
                   [](char16_t c) { return static_cast<char>(c); });
    // Each unit gives back its low byte, which for units Decode made is the byte it came from.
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
  // The prefix needs a character after the '0' and must be lower case: "0X1F" reads as 0, stopping
  // at 'X'. "0x" alone takes the prefix and reads no digits.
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
    // A character that is no digit keeps digit at base and so ends the loop; so does 'a' to 'f' in
    // base 10.
    uint32_t digit = base;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    if (digit >= base) break;
    number = number * base + digit;
    // Capping at 2^33 keeps exact from overflowing while it still lies beyond both limits tested
    // below.
    exact = std::min<uint64_t>(exact * base + digit, uint64_t{1} << 33);
    r.digits = true;
  }
  r.end = i;
  // Negating in unsigned arithmetic wraps: "4294967295" reads as -1, and "-2147483648" reads
  // exactly.
  r.value = static_cast<int32_t>(negative ? 0u - number : number);
  // The negative limit is 2^31, so "-2147483648" is not wrapped while "2147483648" is.
  r.wrapped = exact > (negative ? uint64_t{1} << 31 : INT32_MAX);
  return r;
}

int32_t ParseInt(std::u16string_view value, int32_t fallback) {
  // Only an empty value takes the fallback; " " is not empty, so it reads as 0.
  return value.empty() ? fallback : ReadInt(value).value;
}

bool SameName(std::u16string_view name, std::string_view asked) {
  return SameTrimmedName(name, Trim(asked));
}

void ReadInts(const ProfileText& text, std::span<profile::ProfileInt> entries) {
  const KeyScan scan(text, entries);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (const Line* line = scan.KeyLine(i)) {
      // The entry's own value is the fallback, so an empty value keeps it, as does a missing key.
      entries[i].value = ParseInt(ValueOf(text.units, *line), entries[i].value);
    }
  }
}

}  // namespace profile
