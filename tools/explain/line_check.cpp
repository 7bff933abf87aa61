// The settings check's findings about lines: the file read line by line as
// the module's reader reads it, and each line the module ignores, reads
// otherwise than written, or reads as meant from an unusual spelling.
#include <algorithm>
#include <optional>

#include "platform/profile_file.h"
#include "platform/utf.h"
#include "tools/explain/findings.h"
#include "tools/explain/words.h"

namespace explain {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
  return s;
}

// ASCII text of a value, lower case; other characters as '?'.
std::string LowerAscii(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? Lower(static_cast<char>(c)) : '?';
  return out;
}

// Edits between two names, case aside: a typo is one or two.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The closest of `names` to `typed`, if it is close enough to be a typo.
std::optional<std::string_view> Nearest(std::string_view typed,
                                        const std::vector<std::string_view>& names) {
  if (typed.size() > 64) return std::nullopt;  // no name is that long
  std::optional<std::string_view> best;
  size_t bestDistance = std::max<size_t>(2, typed.size() / 4) + 1;
  for (std::string_view name : names) {
    const size_t d = Distance(typed, name);
    if (d < bestDistance) {
      best = name;
      bestDistance = d;
    }
  }
  return best;
}

// The sections of the settings table, in file order.
std::vector<std::string_view> Sections() {
  std::vector<std::string_view> out;
  for (const SettingRow& row : kSettingRows) {
    if (std::find(out.begin(), out.end(), row.section) == out.end()) out.push_back(row.section);
  }
  return out;
}

std::string List(const std::vector<std::string_view>& sections) {
  std::string out;
  for (size_t i = 0; i < sections.size(); ++i) {
    out += (i == 0 ? "" : i + 1 == sections.size() ? " and " : ", ") + Bracketed(sections[i]);
  }
  return out;
}

// Where a key of the file is read: "[FirstPanelValue] and [SecondPanelValue]".
std::string SectionsOfKey(std::u16string_view key) {
  std::vector<std::string_view> in;
  for (const SettingRow& row : kSettingRows) {
    if (profile::SameName(key, row.key) &&
        std::find(in.begin(), in.end(), row.section) == in.end()) {
      in.push_back(row.section);
    }
  }
  return List(in);
}

// The row of a key of the file in any section, or -1.
int AnyRowOf(std::u16string_view key) {
  for (int i = 0; i < kSettingCount; ++i) {
    if (profile::SameName(key, kSettingRows[i].key)) return i;
  }
  return -1;
}

bool IsTime(const SettingRow& row) {
  return row.kind == SettingKind::Delay || row.kind == SettingKind::Interval;
}

// What to write for a row when the line gives no usable number.
std::string WhatToWrite(const SettingRow& row) {
  const std::string f = row.name;
  switch (row.kind) {
    case SettingKind::Slot:
      return "write " + f + "=N with N the panel slot, 0 to 255, or " + f + "=999 for off";
    case SettingKind::Keep:
      return "write " + f + "=" + std::to_string(row.defaultValue) +
             " or another count of changes to keep (-1 keeps all)";
    case SettingKind::Delay:
      return "write " + f + "=" + std::to_string(row.defaultValue) +
             " or another delay in milliseconds";
    case SettingKind::Interval:
      return "write " + f + "=" + std::to_string(row.defaultValue) +
             " or another interval in milliseconds";
  }
  return "";
}

// Digits typed with an input method for East Asian text: U+FF10 to U+FF19.
std::optional<std::string> AsciiOfFullWidth(std::u16string_view value) {
  std::string out;
  bool any = false;
  for (char16_t c : Trim(value)) {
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

// The characters of a line: an 8-bit file's bytes decoded as UTF-8 where
// they are that, else as they are.
std::u16string Characters(std::u16string_view units, profile::Encoding encoding) {
  if (encoding == profile::Encoding::Bytes) {
    std::string bytes;
    for (char16_t c : units) bytes += static_cast<char>(c);
    if (std::optional<std::u16string> decoded = utf::ToUtf16(bytes)) return *decoded;
  }
  return std::u16string(units);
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
  r.unit = std::string(Trim(LowerAscii(rest.substr(i))));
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

}  // namespace

struct SettingsCheck::State {
  State(const PluginSettings& before)
      : reader([this](const profile::ProfileLine& line) { Line(line); }) {
    file.settings = before;
    sections = Sections();
    seenSection.assign(sections.size(), 0);
  }

  std::string Text(std::u16string_view units) const { return Shown(units, reader.encoding()); }

  void Add(int line, Severity severity, FindingKind kind, std::string message) {
    findings.Add(line, severity, kind, std::move(message));
  }

  void Line(const profile::ProfileLine& line) {
    if (line.header) {
      Header(line);
      return;
    }
    // A line the author marked as a comment reads as a key no one asks for,
    // which is harmless: not worth a word.
    if (line.name.empty() || line.name.front() == u';' || line.name.front() == u'#') return;
    if (line.name.front() == u'[') {
      BrokenHeader(line);
      return;
    }
    if (section == kNone) {
      const std::string in = SectionsOfKey(line.name);
      Add(line.number, Severity::Error, FindingKind::OutsideSection,
          "'" + Text(line.text) + "' comes before the first [section], so it is ignored" +
              (in.empty() ? "; remove it, or put it under the section it belongs to"
                          : ": put it under " + in));
      return;
    }
    if (section == kIgnored) return;  // said at the section's header
    Key(line);
  }

  // The names of the file are matched as the reader matches them.
  void Header(const profile::ProfileLine& line) {
    broken.reset();
    // Text after the last ']' is ignored by the reader.
    const std::u16string_view text = line.text;
    const std::u16string_view after = Trim(text.substr(text.rfind(u']') + 1));
    if (!after.empty()) {
      Add(line.number, Severity::Error, FindingKind::Header,
          "the text after ']' is ignored: '" + Text(after) +
              "' is lost; put it on a line of its own below the header");
    }
    for (size_t i = 0; i < sections.size(); ++i) {
      if (!profile::SameName(line.name, sections[i])) continue;
      if (seenSection[i] != 0) {
        section = kIgnored;
        Add(line.number, Severity::Error, FindingKind::Section,
            Bracketed(sections[i]) + " appears again (first on line " +
                std::to_string(seenSection[i]) +
                "): only the first is read, so the keys below this one are ignored; move them "
                "into the first");
        return;
      }
      seenSection[i] = line.number;
      section = static_cast<int>(i);
      return;
    }
    section = kIgnored;
    if (findings.Full(FindingKind::Section)) {
      Add(line.number, Severity::Error, FindingKind::Section, {});  // counted only
      return;
    }
    const std::string shown = Text(line.name);
    std::string message = "unknown section [" + shown +
                          "]: its keys are ignored (the module reads " + List(sections) + ")";
    if (const auto near = Nearest(shown, sections)) {
      message += "; did you mean " + Bracketed(*near) + "?";
    }
    Add(line.number, Severity::Error, FindingKind::Section, message);
  }

  // "[FirstPanelValue" without its ']': the reader takes it for a key of the
  // section it is in, and the lines below stay in that section.
  void BrokenHeader(const profile::ProfileLine& line) {
    const std::u16string_view meant = Trim(line.text.substr(1));
    std::string where = section >= 0 ? "still belong to " + Bracketed(sections[section])
                                     : std::string("still belong to no section it reads");
    Add(line.number, Severity::Error, FindingKind::Header,
        "'" + Text(line.text) + "' lacks its closing ']', so it is no section header and the " +
            "lines below " + where + "; write [" + Text(meant) + "]");
    broken = BrokenHeaderAt{line.number, std::u16string(meant)};
  }

  // The note for a key line below a header that lacks its ']'.
  std::string BelowBroken() const {
    return broken ? " (the header on line " + std::to_string(broken->line) + " lacks its ']')" : "";
  }

  void Key(const profile::ProfileLine& line) {
    const std::string_view sectionName = sections[static_cast<size_t>(section)];
    int row = -1;
    for (int i = 0; i < kSettingCount && row < 0; ++i) {
      if (kSettingRows[i].section == sectionName &&
          profile::SameName(line.name, kSettingRows[i].key)) {
        row = i;
      }
    }
    if (row < 0) {
      if (findings.Full(FindingKind::Key)) {
        Add(line.number, Severity::Error, FindingKind::Key, {});  // counted only
        return;
      }
      std::vector<std::string_view> here;
      for (const SettingRow& r : kSettingRows) {
        if (r.section == sectionName) here.push_back(Trim(std::string_view(r.key)));
      }
      UnknownKey(line, Text(line.name), sectionName, here);
      return;
    }
    const SettingRow& r = kSettingRows[row];
    const std::string field = r.name;
    if (seenKey[row] != 0) {
      Add(line.number, Severity::Error, FindingKind::Key,
          field + " appears again in " + Bracketed(sectionName) + " (first on line " +
              std::to_string(seenKey[row]) +
              "): only the first is read; remove this line or change the first");
      return;
    }
    seenKey[row] = line.number;
    file.lines[row] = line.number;
    // Read here, in this section, though the author meant another one.
    if (broken) {
      const int meantRow = RowIn(broken->section, line.name);
      if (meantRow >= 0 && meantRow != row) {
        Add(line.number, Severity::Error, FindingKind::Key,
            field + " is read here as " + Bracketed(sectionName) + "'s, not " +
                Bracketed(kSettingRows[meantRow].section) + "'s" + BelowBroken());
      }
    }
    Value(line, r, field);
  }

  // The row of `key` in the section named `sectionName` of the file, or -1.
  static int RowIn(std::u16string_view sectionName, std::u16string_view key) {
    for (int i = 0; i < kSettingCount; ++i) {
      if (profile::SameName(sectionName, kSettingRows[i].section) &&
          profile::SameName(key, kSettingRows[i].key)) {
        return i;
      }
    }
    return -1;
  }

  void UnknownKey(const profile::ProfileLine& line, const std::string& name,
                  std::string_view sectionName, const std::vector<std::string_view>& here) {
    // "PowerIndex: 20": a ':' where the file needs '='.
    if (!line.hasEquals) {
      const size_t colon = line.name.find(u':');
      if (colon != std::u16string_view::npos) {
        const std::u16string_view key = Trim(line.name.substr(0, colon));
        const int row = AnyRowOf(key);
        if (row >= 0) {
          Add(line.number, Severity::Error, FindingKind::Key,
              "'" + Text(line.text) + "' uses ':' where the file needs '=', so the line is " +
                  "ignored; write " + kSettingRows[row].name + "=" +
                  Text(Trim(line.name.substr(colon + 1))));
          return;
        }
      }
    }
    const std::string in = SectionsOfKey(line.name);
    if (!in.empty()) {
      Add(line.number, Severity::Error, FindingKind::Key,
          name + " is not read in " + Bracketed(sectionName) +
              ", so it is ignored: it belongs in " + in + BelowBroken());
      return;
    }
    std::string message = "unknown key '" + name + "' in " + Bracketed(sectionName) + " is ignored";
    if (const auto near = Nearest(name, here)) {
      message += "; did you mean " + std::string(*near) + "? Write " + std::string(*near) + "=" +
                 (line.hasEquals ? Text(line.value) : std::string("N"));
    } else {
      message += "; the keys of " + Bracketed(sectionName) + " are ";
      for (size_t i = 0; i < here.size(); ++i) {
        message += (i == 0 ? "" : i + 1 == here.size() ? " and " : ", ") + std::string(here[i]);
      }
    }
    Add(line.number, Severity::Error, FindingKind::Key, message);
  }

  // The value of a known key, as the module reads it.
  void Value(const profile::ProfileLine& line, const SettingRow& r, const std::string& field) {
    int32_t& value = r.field(file.settings);
    const int32_t held = value;
    auto add = [&](Severity severity, const std::string& message) {
      Add(line.number, severity, FindingKind::Value, message);
    };
    if (!line.hasEquals || line.value.empty()) {
      file.lines[static_cast<size_t>(&r - kSettingRows)] = 0;  // the value held stays
      add(Severity::Warning, field + (line.hasEquals ? " has no value" : " has no '='") +
                                 ", so it keeps the value it holds (" + std::to_string(held) +
                                 "); " + WhatToWrite(r));
      return;
    }
    const profile::IntReading reading = profile::ReadInt(line.value);
    value = reading.value;
    const std::string written = Text(line.value);
    const std::string reads = field + "=" + written + " reads as " + std::to_string(value);
    if (!reading.digits) {
      if (line.value.front() == u'=') {
        const std::u16string_view meant =
            Trim(line.value.substr(line.value.find_first_not_of(u'=')));
        add(Severity::Error, "one '=' too many: " + reads +
                                 ", as the value starts with '='; write " + field + "=" +
                                 Text(meant));
      } else if (const std::optional<std::string> ascii =
                     AsciiOfFullWidth(Characters(line.value, reader.encoding()))) {
        add(Severity::Error, reads +
                                 ": its digits are full-width ones, which the module does not " +
                                 "read; write " + field + "=" + *ascii + " in ASCII digits");
      } else {
        add(Severity::Error,
            field + "=" + written + " holds no number, so it reads as 0; " + WhatToWrite(r));
      }
      return;
    }
    if (reading.wrapped) {
      add(Severity::Error, Text(line.value.substr(0, reading.end)) +
                               " does not fit in 32 bits, so " + field + " reads as " +
                               std::to_string(value) +
                               "; write a number from -2147483648 to 2147483647");
      return;
    }
    const std::u16string_view restText = line.value.substr(reading.end);
    const std::u16string_view rest = Trim(restText);
    if (rest.empty()) {
      SubFrame(line, r, field, value);
      return;
    }
    // "0X1F": hexadecimal needs a lower-case x.
    if ((rest.front() == u'X') && reading.end >= 1 && line.value[reading.end - 1] == u'0' &&
        rest.size() > 1) {
      add(Severity::Error, reads + ": hexadecimal needs a lower-case x; write " + field + "=0x" +
                               Text(rest.substr(1)));
      return;
    }
    if (rest.front() == u';' || rest.front() == u'#') {
      add(Severity::Warning, "the text after the number is part of the value (the file has no " +
                                 std::string("comments); ") + field + " reads as " +
                                 std::to_string(value) +
                                 " only because reading stops there; put the note on a line of "
                                 "its own");
      return;
    }
    const Rest after = ReadRest(restText);
    if (IsTime(r) && IsSeconds(after.unit)) {
      const int64_t ms = MillisecondsOf(value, after.fractionDigits);
      add(Severity::Error, reads + " (milliseconds), not " + Seconds(ms) + " seconds: " + field +
                               " is in milliseconds; write " + field + "=" + std::to_string(ms));
      return;
    }
    if (after.fraction && !AllZeros(after.fractionDigits)) {
      std::string advice = "write a whole number";
      if (IsTime(r) && IsMilliseconds(after.unit)) {
        advice += " of milliseconds";
      } else if (IsTime(r)) {
        advice += " of milliseconds: for " + written + " s, " + field + "=" +
                  std::to_string(MillisecondsOf(value, after.fractionDigits));
      }
      add(Severity::Error,
          reads + ": the module reads whole numbers only and drops the part after '.'; " + advice);
      return;
    }
    if ((after.unit.empty() && after.fraction) || (IsTime(r) && IsMilliseconds(after.unit))) {
      add(Severity::Warning, reads + ", as meant, but " +
                                 (after.unit.empty() ? std::string("the '.' is not needed")
                                                     : "the unit is not written: " + field +
                                                           " is always in milliseconds") +
                                 "; write " + field + "=" + std::to_string(value));
      return;
    }
    if (Separated(restText)) {
      add(Severity::Error, reads + ": reading stops at the separator; write the whole number " +
                               "without separators");
      return;
    }
    add(Severity::Error, "the text after the number is ignored: " + reads + "; if " +
                             std::to_string(value) + " is meant, write " + field + "=" +
                             std::to_string(value) + ", else " + WhatToWrite(r));
  }

  // A delay or interval shorter than one frame, but not 0: a slip of unit.
  void SubFrame(const profile::ProfileLine& line, const SettingRow& r, const std::string& field,
                int32_t value) {
    if (!IsTime(r) || value <= 0 || value >= kFramePeriod) return;
    Add(line.number, Severity::Warning, FindingKind::Value,
        field + " " + std::to_string(value) + " is shorter than one frame (about " +
            std::to_string(kFramePeriod) + " ms): " + field + " is in milliseconds; for " +
            std::to_string(value) + " s write " + field + "=" + std::to_string(value * 1000));
  }

  static constexpr int kNone = -1;     // before the first header
  static constexpr int kIgnored = -2;  // in a section the module does not read
  struct BrokenHeaderAt {
    int line;
    std::u16string section;  // what the header meant
  };

  profile::LineReader reader;
  CheckedFile file;
  FindingList findings;
  std::vector<std::string_view> sections;
  std::vector<int> seenSection;              // the line of each section's first header
  std::array<int, kSettingCount> seenKey{};  // the line of each row's first key line
  int section = kNone;
  std::optional<BrokenHeaderAt> broken;  // the last header, if it lacks its ']'
};

SettingsCheck::SettingsCheck(const PluginSettings& before)
    : state_(std::make_unique<State>(before)) {}

SettingsCheck::~SettingsCheck() = default;

void SettingsCheck::Feed(std::string_view bytes) { state_->reader.Feed(bytes); }

CheckedFile SettingsCheck::Finish() {
  state_->reader.Finish();
  AddChannelFindings(state_->file, state_->findings);
  CheckedFile file = std::move(state_->file);
  file.findings = std::move(state_->findings).Sorted();
  return file;
}

CheckedFile CheckSettingsText(std::string_view bytes, const PluginSettings& before) {
  SettingsCheck check(before);
  check.Feed(bytes);
  return check.Finish();
}

}  // namespace explain
