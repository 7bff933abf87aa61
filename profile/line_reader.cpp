#include "profile/line_reader.h"

#include "profile/profile_scan.h"

namespace profile {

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
  const ByteOrderMark mark = ReadMark(head_);
  encoding_ = mark.encoding;
  std::string head;
  head.swap(head_);
  Units(std::string_view(head).substr(mark.bytes));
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
