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

// One character: `units` holds its code units (one, or a surrogate pair).
void AppendCharacter(std::string& out, std::u16string_view units) {
  uint32_t c = units[0];
  if (units.size() == 2) c = 0x10000 + ((c - 0xD800) << 10) + (units[1] - 0xDC00);
  if (Invisible(c)) {
    AppendNumber(out, "<U+%04X>", c);
  } else {
    out += utf::ToUtf8(units);
  }
}

}  // namespace

std::string Seconds(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ms) / 1000.0);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Shown(std::u16string_view units, profile::Encoding encoding, size_t most) {
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < units.size(); ++shown) {
    if (shown == most) return out + "...";
    if (encoding != profile::Encoding::Bytes) {
      const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
                        units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
      AppendCharacter(out, units.substr(i, pair ? 2 : 1));
      i += pair ? 2 : 1;
      continue;
    }
    // Bytes: a UTF-8 sequence where there is one, else the byte itself.
    const char16_t lead = units[i];
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    std::optional<std::u16string> decoded;
    if (length > 0 && i + length <= units.size()) {
      std::string bytes;
      for (size_t k = 0; k < length; ++k) bytes += static_cast<char>(units[i + k]);
      decoded = utf::ToUtf16(bytes);
    }
    if (decoded) {
      AppendCharacter(out, *decoded);
      i += length;
    } else {
      AppendNumber(out, "<0x%02X>", lead);
      ++i;
    }
  }
  return out;
}

std::string Bracketed(std::string_view section) {
  std::string out = "[";
  return out.append(section).append("]");
}

}  // namespace explain
