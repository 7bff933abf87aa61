// The settings check's findings about values: how the module reads the
// text after a known key's '=', and what an author most likely meant by it
// (units, fractions, separators, full-width digits, a lower-case 0x).
#include <optional>

#include "profile/profile_file.h"
#include "text/ascii.h"
#include "text/utf.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/findings.h"
#include "tools/explain/messages.h"
#include "tools/explain/words.h"

namespace explain {
namespace {

// ASCII text of a value, lower case; other characters as '?'.
std::string LowerText(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? ascii::Lower(static_cast<char>(c)) : '?';
  return out;
}

bool IsTime(const SettingRow& row) {
  return row.kind == SettingKind::Delay || row.kind == SettingKind::Interval;
}

// Digits typed with an input method for East Asian text: U+FF10 to U+FF19.
std::optional<std::string> AsciiOfFullWidth(std::u16string_view value) {
  std::string out;
  bool any = false;
  for (char16_t c : ascii::Trim(value)) {
    if (c >= 0xFF10 && c <= 0xFF19) {
      out += static_cast<char>('0' + (c - 0xFF10));
      any = true;
    } else if (c == 0xFF0D || c == u'-') {
      out += '-';
    } else if (c >= u'0' && c <= u'9') {
      out += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  if (!any) return std::nullopt;
  return out;
}

// What follows a number on a value line, read as an author would mean it:
// a fraction (".5"), a unit ("ms", "s"), or something else.
struct Rest {
  bool fraction = false;       // a '.' came, with or without digits after it
  std::string fractionDigits;  // the digits after the '.'
  std::string unit;            // what follows, trimmed, lower case
};

Rest ReadRest(std::u16string_view rest) {
  Rest r;
  size_t i = 0;
  if (i < rest.size() && rest[i] == u'.') {
    r.fraction = true;
    for (++i; i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9'; ++i) {
      r.fractionDigits += static_cast<char>(rest[i]);
    }
  }
  r.unit = std::string(ascii::Trim(std::string_view(LowerText(rest.substr(i)))));
  return r;
}

bool IsMilliseconds(const std::string& unit) {
  return unit == "ms" || unit == "msec" || unit == "msecs" || unit == "millisecond" ||
         unit == "milliseconds";
}

bool IsSeconds(const std::string& unit) {
  return unit == "s" || unit == "sec" || unit == "secs" || unit == "second" || unit == "seconds";
}

// "1,000", "1 000", "1'000": a thousands separator, and more digits after it.
bool Separated(std::u16string_view rest) {
  size_t i = 0;
  // ',', '_', '\'', blanks, a no-break space (as a byte of an 8-bit file,
  // or its UTF-8 bytes), a thin or narrow no-break space, an ideographic one.
  auto separator = [](char16_t c) {
    return c == u',' || c == u'_' || c == u'\'' || c == u' ' || c == 0xA0 || c == 0xC2 ||
           c == 0xE2 || c == 0x80 || c == 0xAF || c == 0x2009 || c == 0x202F || c == 0x3000;
  };
  while (i < rest.size() && i < 3 && separator(rest[i])) ++i;
  return i > 0 && i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9';
}

bool AllZeros(const std::string& digits) {
  return digits.find_first_not_of('0') == std::string::npos;
}

// "1.5" seconds in whole milliseconds, rounded.
int64_t MillisecondsOf(int32_t whole, const std::string& fraction) {
  double value = whole;
  double scale = 0.1;
  for (char c : fraction.substr(0, 6)) {
    value += (whole < 0 ? -1 : 1) * (c - '0') * scale;
    scale /= 10;
  }
  return static_cast<int64_t>(value * 1000 + (value < 0 ? -0.5 : 0.5));
}

// A delay or interval shorter than one frame, but not 0: a slip of unit.
void SubFrame(const profile::ProfileLine& line, const SettingRow& r, int32_t value,
              FindingList& findings) {
  if (!IsTime(r) || value <= 0 || value >= kFramePeriod) return;
  findings.Add(line.number, Severity::Warning, FindingKind::Value,
               message::ShorterThanFrame(r, value, kFramePeriod));
}

}  // namespace

void CheckValue(const profile::ProfileLine& line, int row, FileText& text, CheckedFile& file,
                FindingList& findings) {
  const SettingRow& r = kSettingRows[row];
  auto Text = [&](std::u16string_view units) { return text.Shown(units); };
  auto add = [&](Severity severity, std::string message) {
    findings.Add(line.number, severity, FindingKind::Value, std::move(message));
  };
  int32_t& value = r.field(file.settings);
  const int32_t held = value;
  if (!line.hasEquals || line.value.empty()) {
    file.lines[row] = 0;  // the value held stays
    add(Severity::Warning, message::NoValue(r, line.hasEquals, held));
    return;
  }
  const profile::IntReading reading = profile::ReadInt(line.value);
  value = reading.value;
  const std::string written = Text(line.value);
  if (!reading.digits) {
    if (line.value.front() == u'=') {
      // "Delay==600" means 600; "Delay==" means nothing yet.
      const size_t start = line.value.find_first_not_of(u'=');
      const std::u16string_view meant =
          start == std::u16string_view::npos ? u"" : ascii::Trim(line.value.substr(start));
      add(Severity::Error, message::EqualsTooMany(r, written, value, Text(meant)));
    } else if (const std::optional<std::string> ascii =
                   AsciiOfFullWidth(text.Characters(line.value))) {
      add(Severity::Error, message::FullWidthDigits(r, written, value, *ascii));
    } else {
      add(Severity::Error, message::NoNumber(r, written));
    }
    return;
  }
  if (reading.wrapped) {
    add(Severity::Error, message::Wrapped(r, Text(line.value.substr(0, reading.end)), value));
    return;
  }
  const std::u16string_view restText = line.value.substr(reading.end);
  const std::u16string_view rest = ascii::Trim(restText);
  if (rest.empty()) {
    SubFrame(line, r, value, findings);
    return;
  }
  // "0X1F": hexadecimal needs a lower-case x.
  if ((rest.front() == u'X') && reading.end >= 1 && line.value[reading.end - 1] == u'0' &&
      rest.size() > 1) {
    add(Severity::Error, message::UpperCaseHex(r, written, value, Text(rest.substr(1))));
    return;
  }
  if (rest.front() == u';' || rest.front() == u'#') {
    add(Severity::Warning, message::NoteInValue(r, value));
    return;
  }
  const Rest after = ReadRest(restText);
  if (IsTime(r) && IsSeconds(after.unit)) {
    const int64_t ms = MillisecondsOf(value, after.fractionDigits);
    add(Severity::Error, message::SecondsForMilliseconds(r, written, value, ms));
    return;
  }
  if (after.fraction && !AllZeros(after.fractionDigits)) {
    add(Severity::Error,
        message::Fraction(r, written, value, IsTime(r) && IsMilliseconds(after.unit),
                          IsTime(r) ? MillisecondsOf(value, after.fractionDigits) : -1));
    return;
  }
  if ((after.unit.empty() && after.fraction) || (IsTime(r) && IsMilliseconds(after.unit))) {
    add(Severity::Warning, after.unit.empty() ? message::PointNotNeeded(r, written, value)
                                              : message::UnitNotNeeded(r, written, value));
    return;
  }
  if (Separated(restText)) {
    add(Severity::Error, message::Separator(r, written, value));
    return;
  }
  add(Severity::Error, message::TextAfterNumber(r, written, value));
}

}  // namespace explain
