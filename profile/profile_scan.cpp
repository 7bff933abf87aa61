#include "profile/profile_scan.h"

namespace profile {
namespace scan {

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

}  // namespace scan

using namespace scan;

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

}  // namespace profile
