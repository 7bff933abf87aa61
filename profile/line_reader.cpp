#include "profile/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "profile/profile_scan.h"

// What a line holds. A line of any length must read as it reads whole, yet
// only its first kHeldUnits and last kTailUnits code units are held. Three
// stages shorten what comes between, each keeping what the reading needs:
//
// - Runs. A unit repeated more than kRepeatsKept times is held that many
//   times: no name is that long, and a digit repeated that often gives the
//   same 32-bit value at any count (b^32 is 0 modulo 2^32 for every base the
//   reader knows). A run of blanks and control characters (units up to ' ')
//   longer than kRunHead + kRunTail keeps its first and last units and, of
//   each kind of unit left out, its first and last one in place: trimming,
//   and skipping blanks or control characters before a number, then stop at
//   the same unit as over the whole run.
// - The value's number. ReadInt's value depends on the last 32 digits only,
//   and whether the number fits in 32 bits on whether more digits come after
//   the first that is not 0; leading zeros are a run, so kDigitsHead digits
//   hold the first other digit. The first kDigitsHead and the last
//   kDigitsTail digits of the number are held.
// - The middle. Past kHeldUnits held units only the last kTailUnits are
//   kept (the end of the line decides whether a value is quoted and what
//   follows a header's last ']'); an '=' or ']' left out in between is put
//   back, once, where the middle was, so that the line is still split, or
//   still a header, as a whole line would be. A name whose end falls there
//   is longer than any key or section, and matches none either way.
//
// The first kHeldUnits units always hold a short name, its '=', the blanks
// around both and the number (at most about 800 units after the stages
// above), so a value that can be read lies in them.

namespace profile {

using namespace scan;

namespace {

constexpr size_t kRepeatsKept = 64;
constexpr size_t kRunHead = 64;
constexpr size_t kRunTail = 64;
constexpr size_t kDigitsHead = 96;
constexpr size_t kDigitsTail = 32;

bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

// A digit of `base` as ReadInt takes it.
bool IsDigit(char16_t c, unsigned base) {
  unsigned digit = base;
  if (c >= u'0' && c <= u'9') {
    digit = c - u'0';
  } else if (c >= u'a' && c <= u'f') {
    digit = c - u'a' + 10;
  } else if (c >= u'A' && c <= u'F') {
    digit = c - u'A' + 10;
  }
  return digit < base;
}

// Adds `c` to a ring of `size` units starting at `start`; returns the unit
// pushed out, or nothing while the ring is filling.
std::optional<char16_t> PushRing(std::u16string& ring, size_t& start, size_t size, char16_t c) {
  if (ring.size() < size) {
    ring.push_back(c);
    return std::nullopt;
  }
  const char16_t out = std::exchange(ring[start], c);
  start = (start + 1) % size;
  return out;
}

template <typename Take>
void DrainRing(std::u16string& ring, size_t& start, Take take) {
  for (size_t i = 0; i < ring.size(); ++i) take(ring[(start + i) % ring.size()]);
  ring.clear();
  start = 0;
}

}  // namespace

LineReader::LineReader(std::function<void(const ProfileLine&)> visit) : visit_(std::move(visit)) {
  line_.reserve(kHeldUnits + 2 + kTailUnits);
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
    // Blanks before a line's text are trimmed away: not held.
    if (!started_ && IsBlank(c)) return;
    started_ = true;
    Compress(c);
    return;
  }
  EndLine();
  // An editor's count: CR LF is one line end, a lone CR or LF one each.
  if (c == u'\r' || !afterCarriageReturn_) ++number_;
  afterCarriageReturn_ = c == u'\r';
}

void LineReader::Compress(char16_t c) {
  if (c <= u' ') {
    last_ = 0;
    repeats_ = 0;
    const size_t at = runLength_++;
    if (at < kRunHead) {
      Read(c);
      return;
    }
    if (const std::optional<char16_t> out = PushRing(runTail_, runTailStart_, kRunTail, c)) {
      Dropped& d = dropped_[*out];
      const size_t position = at - kRunTail;
      d.first = std::min(d.first, position);
      d.last = position;
    }
    return;
  }
  FlushRun();
  if (c == last_) {
    if (++repeats_ > kRepeatsKept) return;
  } else {
    last_ = c;
    repeats_ = 1;
  }
  Read(c);
}

void LineReader::FlushRun() {
  if (runLength_ == 0) return;
  // Of each kind of unit left out, its first and last one, in run order.
  std::vector<std::pair<size_t, char16_t>> kept;
  if (runLength_ > kRunHead + kRunTail) {
    for (char16_t u = 0; u <= u' '; ++u) {
      Dropped& d = dropped_[u];
      if (d.first == SIZE_MAX) continue;
      kept.emplace_back(d.first, u);
      if (d.last != d.first) kept.emplace_back(d.last, u);
      d = Dropped{};
    }
    std::sort(kept.begin(), kept.end());
  }
  runLength_ = 0;
  for (const auto& [position, u] : kept) Read(u);
  DrainRing(runTail_, runTailStart_, [this](char16_t u) { Read(u); });
}

// Follows the value's number as ReadInt reads it (after the first '=',
// trimmed, past a quote that a lookup may remove, blanks and control
// characters, a sign, a prefix), so that its digits can be windowed.
void LineReader::Read(char16_t c) {
  bool again = true;
  while (again) {
    again = false;
    switch (phase_) {
      case Phase::Name:
        if (line_.empty() && c == u'[') {
          phase_ = Phase::Header;
        } else if (c == u'=') {
          phase_ = Phase::ValueStart;
        }
        break;
      case Phase::Header:
      case Phase::Rest:
        break;
      case Phase::ValueStart:
        if (IsBlank(c)) break;
        if (IsQuote(c) || c <= u' ') {
          phase_ = Phase::Skip;
          break;
        }
        phase_ = Phase::Sign;
        again = true;
        break;
      case Phase::Skip:
        if (c <= u' ') break;
        phase_ = Phase::Sign;
        again = true;
        break;
      case Phase::Sign:
        phase_ = Phase::Prefix;
        if (c != u'+' && c != u'-') again = true;
        break;
      case Phase::Prefix:
        base_ = 10;
        digits_ = 0;
        phase_ = c == u'0' ? Phase::Zero : Phase::Digits;
        again = c != u'0';
        if (c == u'0') digits_ = 1;
        break;
      case Phase::Zero:
        phase_ = Phase::Digits;
        if (c == u'x' || c == u'o' || c == u'b') {
          base_ = c == u'x' ? 16 : c == u'o' ? 8 : 2;
          digits_ = 0;
          break;
        }
        again = true;
        break;
      case Phase::Digits:
        if (!IsDigit(c, base_)) {
          FlushDigits();
          phase_ = Phase::Rest;
          break;
        }
        if (++digits_ > kDigitsHead) {
          PushRing(lastDigits_, lastDigitsStart_, kDigitsTail, c);
          return;
        }
        break;
    }
  }
  Hold(c);
}

void LineReader::FlushDigits() {
  DrainRing(lastDigits_, lastDigitsStart_, [this](char16_t u) { Hold(u); });
}

void LineReader::Hold(char16_t c) {
  if (line_.size() < kHeldUnits) {
    line_ += c;
    equalsHeld_ = equalsHeld_ || c == u'=';
    return;
  }
  if (const std::optional<char16_t> out = PushRing(tail_, tailStart_, kTailUnits, c)) {
    equalsLeftOut_ = equalsLeftOut_ || *out == u'=';
    closeLeftOut_ = closeLeftOut_ || *out == u']';
  }
}

void LineReader::EndLine() {
  if (!started_) return;  // a blank line: nothing held
  FlushRun();
  if (phase_ == Phase::Digits) FlushDigits();
  if (equalsLeftOut_ && !equalsHeld_) line_ += u'=';
  if (closeLeftOut_) line_ += u']';
  DrainRing(tail_, tailStart_, [this](char16_t u) { line_ += u; });

  size_t pos = 0;
  Line line;
  if (NextLine(line_, pos, line)) {
    const std::u16string_view all(line_);
    visit_(ProfileLine{number_, line.header, line.name, line.equals != std::u16string_view::npos,
                       line.header ? std::u16string_view() : ValueOf(line_, line),
                       all.substr(line.first, line.last - line.first)});
  }
  line_.clear();
  started_ = false;
  last_ = 0;
  repeats_ = 0;
  phase_ = Phase::Name;
  equalsHeld_ = equalsLeftOut_ = closeLeftOut_ = false;
}

}  // namespace profile
