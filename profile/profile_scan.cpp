/*
 * Reads a file's byte-order mark and splits its text into non-blank lines. NextLine walks a line
 * once, noting its first '=' and last ']', trims it, moves pos past its whole run of line ends,
 * and gives a header or a key line as positions and views into the text. ValueOf then cuts a key
 * line's value out of it.
 */
#include "profile/profile_scan.h"

namespace profile {
namespace scan {

ByteOrderMark ReadMark(std::string_view head) {
  // Bytes past the head read as 0, so a head shorter than three bytes matches no mark it cannot
  // hold.
  auto byte = [&](size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
  if (byte(0) == 0xFF && byte(1) == 0xFE) return {Encoding::Utf16LE, 2};
  if (byte(0) == 0xFE && byte(1) == 0xFF) return {Encoding::Utf16BE, 2};
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return {Encoding::Bytes, 3};
  return {};
}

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
    // A '[' line with no ']' is read as a key: "[a=b" is key "[a" with value "b".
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
  // Only matching outer quotes go: "'a\"" keeps both, and a lone quote stays.
  if (v.size() >= 2 && v.front() == v.back() && (v.front() == u'"' || v.front() == u'\'')) {
    v = v.substr(1, v.size() - 2);
  }
  return v;
}

}  // namespace scan
}  // namespace profile
