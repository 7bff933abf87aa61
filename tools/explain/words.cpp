/*
 * Turns a file's code units into the characters they hold, and those into text an author can read.
 * Characters keeps each byte that no decoding reads as U+DC00 plus the byte. Shown and HoldsBytes
 * recognise such units in 0xDC80–0xDCFF and print them as <0xNN>, so they depend on that encoding.
 * Seconds and Bracketed format times and section names.
 */
#include "tools/explain/words.h"

#include <cstdio>
#include <optional>

#include "text/utf.h"

namespace explain {
namespace {

// Characters that print as nothing or look like a blank: shown by number.
bool Invisible(uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || c == 0x3000 || c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF);
}

void AppendNumber(std::string& out, const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

// A byte that no decoding read, kept by Characters.
bool IsKeptByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string Seconds(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ms) / 1000.0);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::u16string Characters(std::u16string_view units, profile::Encoding encoding,
                          const ByteDecoder& decode) {
  if (encoding != profile::Encoding::Bytes) return std::u16string(units);
  std::string bytes(units.size(), '\0');
  bool ascii = true;
  for (size_t i = 0; i < units.size(); ++i) {
    bytes[i] = static_cast<char>(units[i]);
    ascii = ascii && units[i] < 0x80;
  }
  // An all-ASCII stretch is the same in any 8-bit reading, so it skips UTF-8 and the decoder.
  if (ascii) return std::u16string(units);
  if (std::optional<std::u16string> text = utf::ToUtf16(bytes)) return *text;
  if (decode) {
    if (std::optional<std::u16string> text = decode(bytes)) return *text;
  }
  // A UTF-8 sequence where there is one, else the byte itself.
  std::u16string out;
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const size_t length = utf::SequenceLength(lead);
    std::optional<std::u16string> sequence;
    // A sequence cut off by the stretch's end fails this test, and its lead byte is kept alone.
    if (length > 0 && i + length <= bytes.size()) sequence = utf::ToUtf16(bytes.substr(i, length));
    if (sequence) {
      out += *sequence;
      i += length;
    } else {
      // For example, byte 0x82 becomes U+DC82, which Shown prints as <0x82>.
      out += static_cast<char16_t>(0xDC00 + lead);
      ++i;
    }
  }
  return out;
}

std::string Shown(std::u16string_view characters, size_t most) {
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < characters.size(); ++shown) {
    // `most` counts characters, a pair or kept byte as one; "..." is added only when some remain.
    if (shown == most) return out + "...";
    const char16_t unit = characters[i];
    if (IsKeptByte(unit)) {
      AppendNumber(out, "<0x%02X>", unit - 0xDC00u);
      ++i;
      continue;
    }
    const bool pair = IsHigh(unit) && i + 1 < characters.size() && IsLow(characters[i + 1]);
    const std::u16string_view one = characters.substr(i, pair ? 2 : 1);
    // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; an unpaired surrogate stays
    // alone and Invisible shows it by number.
    const uint32_t c = pair ? 0x10000 + ((unit - 0xD800u) << 10) + (one[1] - 0xDC00u) : unit;
    if (Invisible(c)) {
      AppendNumber(out, "<U+%04X>", c);
    } else {
      out += utf::ToUtf8(one);
    }
    i += one.size();
  }
  return out;
}

bool HoldsBytes(std::u16string_view characters) {
  for (char16_t c : characters) {
    if (IsKeptByte(c)) return true;
  }
  return false;
}

std::string Bracketed(std::string_view section) {
  std::string out = "[";
  return out.append(section).append("]");
}

}  // namespace explain
