#include "tools/explain/meant_value.h"

#include <algorithm>
#include <string>

#include "text/ascii.h"

namespace explain {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// O and o for 0, l and I for 1: letters that look like digits.
char16_t DigitOf(char16_t c) {
  if (IsDigit(c)) return c;
  if (c == u'O' || c == u'o') return u'0';
  if (c == u'l' || c == u'I') return u'1';
  return 0;
}

// Full-width forms (U+FF01 to U+FF5E) as ASCII, the ideographic space and
// comma, and the minus sign, as a person reads them, one for one.
std::u16string Narrowed(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
      out += static_cast<char16_t>(c - 0xFEE0);
    } else if (c == 0x3000) {
      out += u' ';
    } else if (c == 0x3001) {
      out += u',';
    } else if (c == 0x2212) {
      out += u'-';
    } else {
      out += c;
    }
  }
  return out;
}

// Where a note after the value starts, or the end: at ';', '#', "//" or
// "--", or after the value at a bracket or an apostrophe after a blank.
size_t NoteAt(std::u16string_view t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == u';' || t[i] == u'#') return i;
    if (i > 0 && (t[i] == u'(' || (t[i] == u'\'' && ascii::IsBlank(t[i - 1])))) return i;
    if (i + 1 < t.size() &&
        ((t[i] == u'/' && t[i + 1] == u'/') || (t[i] == u'-' && t[i + 1] == u'-'))) {
      return i;
    }
  }
  return t.size();
}

// A blank, or a character that stands between groups of three digits.
bool IsSeparator(char16_t c) {
  return c == u',' || c == u' ' || c == u'\'' || c == u'_' || c == 0xA0 || c == 0x2009 ||
         c == 0x202F;
}

Unit UnitOf(std::u16string_view word) {
  std::u16string w;
  for (char16_t c : word) w += ascii::Lower(c);
  for (std::u16string_view ms : {u"ms", u"msec", u"msecs", u"millisecond", u"milliseconds",
                                 u"\u30DF\u30EA\u79D2"}) {  // ミリ秒
    if (w == ms) return Unit::Milliseconds;
  }
  for (std::u16string_view s : {u"s", u"sec", u"secs", u"second", u"seconds", u"\u79D2"}) {  // 秒
    if (w == s) return Unit::Seconds;
  }
  for (std::u16string_view m : {u"m", u"min", u"mins", u"minute", u"minutes", u"\u5206"}) {  // 分
    if (w == m) return Unit::Minutes;
  }
  return Unit::None;
}

// The unit that `rest` is, blanks aside; nullopt when it is anything else.
std::optional<Unit> RestAsUnit(std::u16string_view rest) {
  rest = ascii::Trim(rest);
  if (rest.empty()) return Unit::None;
  for (char16_t c : rest) {
    if (ascii::IsBlank(c)) return std::nullopt;
  }
  const Unit unit = UnitOf(rest);
  if (unit == Unit::None) return std::nullopt;
  return unit;
}

constexpr uint64_t kFar = uint64_t{1} << 62;  // past any 32-bit value, far from overflow

// a * b, held at kFar.
uint64_t Times(uint64_t a, uint64_t b) { return b != 0 && a > kFar / b ? kFar : a * b; }

}  // namespace

MeantValue ReadMeant(std::u16string_view characters, SettingKind kind) {
  MeantValue m;
  const bool time = kind == SettingKind::Delay || kind == SettingKind::Interval;
  const std::u16string all = Narrowed(characters);
  const size_t noteAt = NoteAt(all);
  m.note = noteAt < all.size();
  const std::u16string_view t = ascii::Trim(std::u16string_view(all).substr(0, noteAt));
  // What was typed where `t` holds a character: Narrowed keeps places.
  const auto typed = [&](size_t i) {
    return characters[static_cast<size_t>(t.data() - all.data()) + i];
  };
  for (size_t i = 0; i < t.size(); ++i) {
    if (typed(i) == t[i]) continue;
    if (IsDigit(t[i])) {
      m.fullWidth = true;
    } else if (m.wideMark == 0 && t[i] != u' ') {
      m.wideMark = typed(i);
    }
  }
  size_t p = 0;
  bool negative = false;
  if (p < t.size() && (t[p] == u'+' || t[p] == u'-')) negative = t[p++] == u'-';

  std::u16string whole, fraction;  // digits
  uint32_t base = 10;
  int exponent = 0;
  if (p + 2 < t.size() && t[p] == u'0' &&
      (t[p + 1] == u'x' || t[p + 1] == u'X' || t[p + 1] == u'o' || t[p + 1] == u'b')) {
    const char16_t prefix = t[p + 1];
    base = prefix == u'o' ? 8 : prefix == u'b' ? 2 : 16;
    m.upperHex = prefix == u'X';
    p += 2;
  }
  uint64_t number = 0;
  auto digitValue = [&](char16_t c) -> uint32_t {
    if (IsDigit(c)) return c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F') return c - u'A' + 10;
    return 99;
  };
  if (base != 10) {
    const size_t start = p;
    for (; p < t.size() && digitValue(t[p]) < base; ++p) {
      number = std::min(Times(number, base) + digitValue(t[p]), kFar);
    }
    if (p == start) return m;
  } else {
    // Digits, with letters that look like them among them. Letters at the
    // end are taken for digits only when no unit would be left without them.
    size_t end = p;
    bool realDigit = false;
    for (; end < t.size() && DigitOf(t[end]) != 0; ++end) realDigit = realDigit || IsDigit(t[end]);
    // ".5": a fraction with no whole part.
    const bool bareFraction =
        end == p && p + 1 < t.size() && (t[p] == u'.' || t[p] == u',') && IsDigit(t[p + 1]);
    if (!realDigit && !bareFraction) return m;
    size_t last = end;
    while (last > p && !IsDigit(t[last - 1])) --last;
    if (last < end && end < t.size() && IsLetter(t[end]) && !RestAsUnit(t.substr(end))) end = last;
    for (size_t i = p; i < end; ++i) {
      whole += DigitOf(t[i]);
      m.lookAlike = m.lookAlike || !IsDigit(t[i]);
    }
    if (bareFraction) whole = u"0";
    p = end;
    // "1,000", "1 000", "1'000": groups of three after a first group of one
    // to three that does not start with 0; after a blank, of one or two, as
    // "750 750" is more likely a slip than a number.
    const auto firstGroup = [&](char16_t c) { return whole.size() <= (c == u' ' ? 2u : 3u); };
    while (p + 3 < t.size() && IsSeparator(t[p]) && (m.separator == 0 || t[p] == m.separator) &&
           whole.size() >= 1 && whole[0] != u'0' && (m.separator != 0 || firstGroup(t[p])) &&
           IsDigit(t[p + 1]) && IsDigit(t[p + 2]) && IsDigit(t[p + 3]) &&
           (p + 4 == t.size() || !IsDigit(t[p + 4]))) {
      m.separator = t[p];
      whole.append(t.substr(p + 1, 3));
      p += 4;
    }
    // A fraction, after a point or (unless it separates groups) a comma.
    if (p < t.size() && (t[p] == u'.' || (t[p] == u',' && m.separator != u',' && p + 1 < t.size() &&
                                          IsDigit(t[p + 1])))) {
      m.markTyped = typed(p);
      const char16_t mark = t[p++];
      for (; p < t.size() && IsDigit(t[p]); ++p) fraction += t[p];
      if (fraction.find_first_not_of(u'0') == std::u16string::npos) {
        m.pointOnly = true;
      } else {
        m.decimalMark = mark;
      }
    }
    // "1e2", "1.5E-3".
    if (p + 1 < t.size() && (t[p] == u'e' || t[p] == u'E')) {
      size_t q = p + 1;
      bool minus = false;
      if (q < t.size() && (t[q] == u'+' || t[q] == u'-')) minus = t[q++] == u'-';
      if (q < t.size() && IsDigit(t[q])) {
        int e = 0;
        for (; q < t.size() && IsDigit(t[q]); ++q) e = std::min(e * 10 + (t[q] - u'0'), 99);
        exponent = minus ? -e : e;
        m.exponent = true;
        p = q;
      }
    }
  }
  const std::optional<Unit> unit = RestAsUnit(t.substr(p));
  if (!unit || (*unit != Unit::None && !time)) return m;
  m.unit = *unit;

  // The number, exactly: its digits as an integer, then the point moved.
  int shift = exponent;
  if (base == 10) {
    for (char16_t c : whole + fraction) number = std::min(Times(number, 10) + (c - u'0'), kFar);
    shift -= static_cast<int>(fraction.size());
  }
  for (int i = 0; i < shift; ++i) number = Times(number, 10);
  uint64_t factor = m.unit == Unit::Seconds ? 1000 : m.unit == Unit::Minutes ? 60000 : 1;
  // Past 10^18 a divisor leaves nothing of a number below kFar.
  const int places = std::min(std::max(-shift, 0), 18);
  uint64_t divisor = 1;
  for (int i = 0; i < places; ++i) divisor *= 10;
  if (-shift > 18) number = 0;
  if (time && m.unit == Unit::None && Times(number, factor) % divisor != 0) {
    factor = 1000;  // "Delay=1.5": a delay of one and a half seconds
    m.secondsAssumed = true;
  }
  number = Times(number, factor);
  if (number >= kFar) {
    m.tooLarge = true;
    return m;
  }
  uint64_t result = number / divisor;
  const uint64_t remainder = number % divisor;
  if (time) {
    if (2 * remainder >= divisor && remainder != 0) ++result;  // to the nearest millisecond
  } else {
    m.whole = remainder == 0;
  }
  m.value = negative ? -static_cast<int64_t>(result) : static_cast<int64_t>(result);
  return m;
}

}  // namespace explain
