// The settings check's findings about values: how the module reads the
// text after a known key's '=', what the author most likely meant by it
// (meant_value.h), and the line that says that to the module.
#include <algorithm>
#include <climits>

#include "channels/panel.h"
#include "profile/profile_file.h"
#include "text/ascii.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/findings.h"
#include "tools/explain/meant_value.h"
#include "tools/explain/messages.h"
#include "tools/explain/words.h"

namespace explain {
namespace {

bool IsTime(const SettingRow& row) {
  return row.kind == SettingKind::Delay || row.kind == SettingKind::Interval;
}

// What stands in the way of writing `value` as it is: what the check would
// then find on that line, alone.
message::Flaw FlawOf(const SettingRow& row, int64_t value) {
  switch (row.kind) {
    case SettingKind::Slot:
      return value == 999 || value == -1 || IsValidSlot(static_cast<int32_t>(value))
                 ? message::Flaw::None
                 : message::Flaw::NoSlot;
    case SettingKind::Keep:
      return value < 0 ? message::Flaw::KeepsAll : message::Flaw::None;
    case SettingKind::Delay:
      if (value < 0) return message::Flaw::NegativeDelay;
      break;
    case SettingKind::Interval:
      if (value < 0) return message::Flaw::None;
      break;
  }
  return value > 0 && value < kFramePeriod ? message::Flaw::ShorterThanFrame : message::Flaw::None;
}

bool Fits(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// Why a value the module reads otherwise than meant reads so; the first
// that applies, in the order a person would look.
message::Misreading WhyMisread(const MeantValue& m) {
  if (m.upperHex) return message::Misreading::UpperHex;
  if (m.fullWidth) return message::Misreading::FullWidth;
  if (m.lookAlike) return message::Misreading::LookAlike;
  if (m.unit == Unit::Seconds || m.unit == Unit::Minutes) return message::Misreading::Unit;
  if (m.exponent) return message::Misreading::Exponent;
  if (m.separator != 0) return message::Misreading::Separator;
  if (m.decimalMark == u',') return message::Misreading::DecimalComma;
  if (m.decimalMark == u'.') return message::Misreading::Fraction;
  if (m.wideMark != 0) return message::Misreading::WideMark;
  return message::Misreading::Unit;
}

// What a misreading's words point at: the letter taken for a digit, the
// character between groups of digits.
char16_t MarkOf(message::Misreading why, const MeantValue& m, std::u16string_view characters) {
  if (why == message::Misreading::Separator) return m.separator;
  if (why == message::Misreading::DecimalComma || why == message::Misreading::Fraction) {
    return m.markTyped;
  }
  if (why == message::Misreading::WideMark) return m.wideMark;
  for (char16_t c : characters) {
    if (c == u'O' || c == u'o' || c == u'l' || c == u'I') return c;
  }
  return 0;
}

// The unit a meant delay or interval is best said in.
Unit SaidIn(const SettingRow& row, const MeantValue& m) {
  if (!IsTime(row)) return Unit::None;
  if (m.unit == Unit::Minutes) return Unit::Minutes;
  return m.unit == Unit::Seconds || m.secondsAssumed ? Unit::Seconds : Unit::None;
}

// "0X1F" with a lower-case x, as typed otherwise.
std::string LowerHex(const SettingRow& row, std::u16string_view characters) {
  std::string out = std::string(row.name) + "=";
  for (char16_t c : ascii::Trim(characters)) {
    if (c > 0x7F) return "";
    out += c == u'X' ? 'x' : static_cast<char>(c);
  }
  return out;
}

}  // namespace

std::string LineFor(const SettingRow& row, int64_t value) {
  return std::string(row.name) + "=" + std::to_string(value);
}

std::optional<std::string> MeantLine(const SettingRow& row, std::u16string_view characters) {
  const MeantValue m = ReadMeant(characters, row.kind);
  if (!m.value || !m.whole || !Fits(*m.value) || FlawOf(row, *m.value) != message::Flaw::None) {
    return std::nullopt;
  }
  return LineFor(row, *m.value);
}

Reading CheckValue(const profile::ProfileLine& line, int row, FileText& text, CheckedFile& file,
                   FindingList& findings) {
  const SettingRow& r = kSettingRows[row];
  auto add = [&](Severity severity, std::string message, std::string fix = {}) {
    findings.Add(line.number, severity, FindingKind::Value, std::move(message), std::move(fix));
  };
  int32_t& value = r.field(file.settings);
  const int32_t held = value;
  if (!line.hasEquals || line.value.empty()) {
    file.lines[row] = 0;  // the value held stays
    add(Severity::Warning, message::NoValue(r, line.hasEquals, held));
    return Reading::Written();
  }
  const profile::IntReading reading = profile::ReadInt(line.value);
  value = reading.value;
  const std::u16string characters = text.Characters(line.value);
  const std::string written = text.Shown(line.value);
  if (characters.front() == u'=' || characters.front() == 0xFF1D) {
    // "Delay==600" means 600; "Delay==" means nothing yet.
    const size_t start = characters.find_first_not_of(u"=\uFF1D");
    const std::u16string_view meant =
        start == std::u16string::npos ? u""
                                      : ascii::Trim(std::u16string_view(characters).substr(start));
    const std::optional<std::string> fix = MeantLine(r, meant);
    add(Severity::Error, message::EqualsTooMany(r, written, value, fix.value_or("")),
        fix.value_or(""));
    return fix ? Reading::MeantAs(ReadMeant(meant, r.kind).value.value_or(0)) : Reading::NotKnown();
  }
  const MeantValue m = ReadMeant(characters, r.kind);
  if (reading.wrapped) {
    add(Severity::Error, message::Wrapped(r, text.Shown(line.value.substr(0, reading.end)), value));
    return Reading::NotKnown();
  }
  if (m.tooLarge || (m.value && !Fits(*m.value))) {
    add(Severity::Error, message::TooLarge(r, written, value));
    return Reading::NotKnown();
  }
  if (!m.value) {
    if (!reading.digits) {
      add(Severity::Error, message::NoNumber(r, written));
    } else {
      const bool clean = FlawOf(r, value) == message::Flaw::None;
      add(Severity::Error, message::TextAfterNumber(r, written, value, clean),
          clean ? LineFor(r, value) : "");
    }
    return Reading::NotKnown();
  }
  const int64_t meant = *m.value;
  if (!m.whole) {
    add(Severity::Error, message::Misread(r, written, value, WhyMisread(m), 0, meant, Unit::None,
                                          message::Flaw::NotWhole, ""));
    return Reading::NotKnown();
  }
  const message::Flaw flaw = FlawOf(r, meant);
  if (meant == value && reading.digits) {
    // Read as meant; the line may still be unusual, or a slip of unit.
    const message::AsMeant why = m.unit == Unit::Milliseconds ? message::AsMeant::Unit
                                 : m.pointOnly                ? message::AsMeant::Point
                                 : m.note                     ? message::AsMeant::Note
                                                              : message::AsMeant::Plain;
    if (flaw == message::Flaw::ShorterThanFrame) {
      if (why == message::AsMeant::Unit) {
        add(Severity::Warning, message::ShorterThanFrameAsMeant(r, value, kFramePeriod));
      } else {
        add(Severity::Warning, message::ShorterThanFrame(r, value, kFramePeriod),
            LineFor(r, int64_t{value} * 1000));
      }
    } else if (why != message::AsMeant::Plain) {
      const std::string fix = flaw == message::Flaw::None ? LineFor(r, value) : "";
      add(Severity::Warning, message::ReadAsMeant(r, written, value, why, fix), fix);
    }
    return Reading::Written();
  }
  // Read otherwise than meant.
  const message::Misreading why = WhyMisread(m);
  const std::string fix = flaw == message::Flaw::NegativeDelay ? LineFor(r, 0)
                          : flaw != message::Flaw::None        ? ""
                          : why == message::Misreading::UpperHex && !m.note
                              ? LowerHex(r, characters)
                              : LineFor(r, meant);
  add(Severity::Error,
      message::Misread(r, written, value, why, MarkOf(why, m, characters), meant, SaidIn(r, m),
                       flaw, fix),
      fix);
  return Reading::MeantAs(meant);
}

}  // namespace explain
