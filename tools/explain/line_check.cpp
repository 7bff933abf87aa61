// The settings check's findings about lines: the file read line by line as
// the module's reader reads it, and each line the module ignores, reads
// otherwise than written, or reads as meant from an unusual spelling.
#include <algorithm>
#include <optional>

#include "profile/line_reader.h"
#include "profile/profile_file.h"
#include "text/ascii.h"
#include "tools/explain/findings.h"
#include "tools/explain/meant_value.h"
#include "tools/explain/messages.h"
#include "tools/explain/words.h"

namespace explain {
namespace {

// Edits between two names, case aside: a typo is one or two.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                         diagonal + (ascii::Lower(a[i - 1]) == ascii::Lower(b[j - 1]) ? 0 : 1)});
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

bool SameKey(std::u16string_view name, const char* key) { return profile::SameName(name, key); }
bool SameKey(std::string_view name, const char* key) {
  return ascii::SameNoCase(name, ascii::Trim(std::string_view(key)));
}

// The sections in which a key of the file is read.
template <typename Name>
std::vector<std::string_view> SectionsOfKey(Name key) {
  std::vector<std::string_view> in;
  for (const SettingRow& row : kSettingRows) {
    if (SameKey(key, row.key) && std::find(in.begin(), in.end(), row.section) == in.end()) {
      in.push_back(row.section);
    }
  }
  return in;
}

// Whether a line's text starts as a note does in the files of other
// programs: ';', '#', "//", "--", "::" or the word REM. The reader takes
// such a line for a key no one asks for, which changes nothing.
bool IsNote(std::u16string_view text) {
  for (std::u16string_view sign : {u";", u"#", u"//", u"--", u"::"}) {
    if (text.substr(0, sign.size()) == sign) return true;
  }
  return text.size() >= 3 && ascii::Lower(text[0]) == u'r' && ascii::Lower(text[1]) == u'e' &&
         ascii::Lower(text[2]) == u'm' && (text.size() == 3 || ascii::IsBlank(text[3]));
}

// A key line written with something else than '=' between key and value:
// "PowerIndex: 20", "PowerIndex＝51", "Delay 250".
struct SignedKey {
  std::string_view key;  // as the rows name it
  message::Sign sign;    // what stands where '=' belongs
  std::u16string_view value;
};

std::optional<SignedKey> ReadSignedKey(std::u16string_view characters) {
  for (const SettingRow& row : kSettingRows) {
    const std::string_view key = ascii::Trim(std::string_view(row.key));
    if (characters.size() <= key.size()) continue;
    bool same = true;
    for (size_t k = 0; k < key.size() && same; ++k) {
      same = ascii::Lower(characters[k]) == ascii::Lower(static_cast<char16_t>(key[k]));
    }
    if (!same) continue;
    const std::u16string_view rest = characters.substr(key.size());
    std::u16string_view after = rest;
    while (!after.empty() && ascii::IsBlank(after.front())) after.remove_prefix(1);
    message::Sign sign = message::Sign::Blank;
    if (!after.empty() &&
        (after.front() == u':' || after.front() == 0xFF1A || after.front() == 0xFF1D)) {
      sign = after.front() == u':'     ? message::Sign::Colon
             : after.front() == 0xFF1A ? message::Sign::FullWidthColon
                                       : message::Sign::FullWidthEquals;
      after.remove_prefix(1);
    } else if (after.size() == rest.size()) {
      continue;  // "PowerIndexes": a name of its own
    }
    return SignedKey{key, sign, ascii::Trim(after)};
  }
  return std::nullopt;
}

}  // namespace

void Intent::Wrote(int row, int64_t line, const Reading& reading, int32_t read) {
  const size_t r = static_cast<size_t>(row);
  lines[r] = line;
  misread[r] = reading.kind != Reading::AsWritten;
  unknown[r] = reading.kind == Reading::Unknown;
  kSettingRows[r].field(values) =
      reading.kind == Reading::Meant ? static_cast<int32_t>(reading.meant) : read;
}

std::u16string FileText::Characters(std::u16string_view units) const {
  return explain::Characters(units, encoding, decode);
}

std::string FileText::Shown(std::u16string_view units) {
  const std::u16string characters = Characters(units);
  if (firstLineOfBytes == 0 && HoldsBytes(characters)) firstLineOfBytes = line;
  return explain::Shown(characters);
}

struct SettingsCheck::State {
  State(const PluginSettings& before, ByteDecoder decode)
      : reader([this](const profile::ProfileLine& line) { Line(line); }) {
    file.settings = before;
    intent.values = before;
    text.decode = std::move(decode);
    sections = Sections();
    seenSection.assign(sections.size(), 0);
  }

  std::string Text(std::u16string_view units) { return text.Shown(units); }

  void Add(int64_t line, Severity severity, FindingKind kind, std::string message,
           std::string fix = {}) {
    findings.Add(line, severity, kind, std::move(message), std::move(fix));
  }

  // The index of a section the module reads, or -1.
  int SectionIndex(std::u16string_view name) const {
    for (size_t i = 0; i < sections.size(); ++i) {
      if (profile::SameName(name, sections[i])) return static_cast<int>(i);
    }
    return -1;
  }

  // Windows' profile functions, unlike Wine's and the module's own reader,
  // do not skip a UTF-8 byte-order mark: it becomes part of line 1.
  bool Utf8Mark() const { return head == "\xEF\xBB\xBF"; }

  void MarkOnFirstLine(const profile::ProfileLine* line) {
    markSaid = true;
    const int index = line != nullptr && line->header ? SectionIndex(line->name) : -1;
    if (index >= 0) {
      Add(1, Severity::Error, FindingKind::File, message::Utf8MarkHidesSection(sections[index]));
    } else {
      Add(1, Severity::Note, FindingKind::File, message::Utf8MarkOnLine1());
    }
  }

  void Line(const profile::ProfileLine& line) {
    text.encoding = reader.encoding();
    text.line = line.number;
    if (!markSaid && Utf8Mark()) MarkOnFirstLine(line.number == 1 ? &line : nullptr);
    if (line.header) {
      Header(line);
      return;
    }
    // A line the author marked as a note reads as a key no one asks for,
    // which is harmless: not worth a word.
    if (line.name.empty() || IsNote(line.text)) return;
    if (line.name.front() == u'[') {
      BrokenHeader(line);
      return;
    }
    if (section == kNone) {
      Add(line.number, Severity::Error, FindingKind::OutsideSection,
          message::BeforeFirstSection(Text(line.text), SectionsOfKey(line.name)));
      return;
    }
    if (section == kIgnored) return;  // said at the section's header
    Key(line);
  }

  // The names of the file are matched as the reader matches them.
  void Header(const profile::ProfileLine& line) {
    broken.reset();
    // Text after the last ']' is ignored by the reader.
    const std::u16string_view all = line.text;
    const std::u16string_view after = ascii::Trim(all.substr(all.rfind(u']') + 1));
    // A setting there is lost; a note changes nothing.
    std::u16string lost;  // the setting, if any
    if (!after.empty() && !IsNote(after)) {
      const std::u16string characters = text.Characters(after);
      if (characters.find_first_of(u"=\uFF1D") != std::u16string::npos) {
        lost = characters;
        Add(line.number, Severity::Error, FindingKind::Header,
            message::SettingAfterHeader(Text(after)));
      } else {
        Add(line.number, Severity::Note, FindingKind::Header,
            message::TextAfterHeader(Text(after)));
      }
    }
    for (size_t i = 0; i < sections.size(); ++i) {
      if (!profile::SameName(line.name, sections[i])) continue;
      if (seenSection[i] != 0) {
        section = kIgnored;
        Add(line.number, Severity::Error, FindingKind::Section,
            message::SectionAgain(sections[i], seenSection[i]));
        return;
      }
      seenSection[i] = file.sectionLines[i] = line.number;
      section = static_cast<int>(i);
      if (!lost.empty()) {
        const size_t equals = lost.find_first_of(u"=\uFF1D");
        const std::u16string_view key = ascii::Trim(std::u16string_view(lost).substr(0, equals));
        MeantFor(
            RowIn(std::u16string_view(std::u16string(sections[i].begin(), sections[i].end())), key),
            line.number, ascii::Trim(std::u16string_view(lost).substr(equals + 1)));
      }
      return;
    }
    section = kIgnored;
    if (findings.Full(FindingKind::Section)) {
      Add(line.number, Severity::Error, FindingKind::Section, {});  // counted only
      return;
    }
    const std::string shown = Text(line.name);
    const std::optional<std::string_view> near = Nearest(shown, sections);
    // A typo of a section already read would be read no more than this one.
    const int nearLine = near ? seenSection[static_cast<size_t>(
                                    SectionIndex(std::u16string(near->begin(), near->end())))]
                              : 0;
    Add(line.number, Severity::Error, FindingKind::Section,
        message::UnknownSection(shown, sections, near.value_or(""), nearLine),
        near && nearLine == 0 ? Bracketed(*near) : "");
  }

  // "[FirstPanelValue" without its ']': the reader takes it for a key of the
  // section it is in, and the lines below stay in that section.
  void BrokenHeader(const profile::ProfileLine& line) {
    const std::u16string_view meant = ascii::Trim(line.text.substr(1));
    // Written whole, is it a section the module reads, and not yet read?
    const int known = SectionIndex(ascii::Trim(meant));
    const std::string fix = known >= 0 && seenSection[static_cast<size_t>(known)] == 0
                                ? Bracketed(sections[static_cast<size_t>(known)])
                                : "";
    Add(line.number, Severity::Error, FindingKind::Header,
        message::HeaderWithoutBracket(Text(line.text), section >= 0 ? sections[section] : "",
                                      "[" + Text(meant) + "]", fix),
        fix);
    broken = BrokenHeaderAt{line.number, std::u16string(meant)};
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
        if (r.section == sectionName) here.push_back(ascii::Trim(std::string_view(r.key)));
      }
      UnknownKey(line, Text(line.name), sectionName, here);
      return;
    }
    const SettingRow& r = kSettingRows[row];
    if (seenKey[row] != 0) {
      Add(line.number, Severity::Error, FindingKind::Key,
          message::KeyAgain(r.name, sectionName, seenKey[row]));
      return;
    }
    seenKey[row] = line.number;
    file.lines[row] = line.number;
    // Read here, in this section, though the author meant another one.
    int meantRow = row;
    if (broken) {
      const int other = RowIn(broken->section, line.name);
      if (other >= 0 && other != row) {
        Add(line.number, Severity::Error, FindingKind::Key,
            message::ReadInWrongSection(r.name, sectionName, kSettingRows[other].section,
                                        broken->line));
        meantRow = other;
      }
    }
    const Reading reading = CheckValue(line, row, text, file, findings);
    // A row read in the wrong section keeps, as meant, what it held.
    if (meantRow != row || file.lines[row] != 0) {
      intent.Wrote(meantRow, line.number, reading, ReadRow(file.settings, r));
    }
  }

  // A line that says a value for a row in a way the module does not read
  // at all (no '=', a full-width one, a key on a header's line): the row
  // keeps what it held, and the author meant `value` for it.
  void MeantFor(int row, int64_t line, std::u16string_view value) {
    if (row < 0 || seenKey[static_cast<size_t>(row)] != 0 || intent.lines[row] != 0) return;
    const MeantValue m = ReadMeant(value, kSettingRows[row].kind);
    const bool fits = m.value && m.whole && *m.value >= INT32_MIN && *m.value <= INT32_MAX;
    intent.Wrote(row, line, fits ? Reading::MeantAs(*m.value) : Reading::NotKnown(), 0);
  }

  // The row of a key in a section, or -1.
  static int RowIn(std::string_view sectionName, std::string_view key) {
    for (int i = 0; i < kSettingCount; ++i) {
      if (ascii::SameNoCase(sectionName, kSettingRows[i].section) &&
          ascii::SameNoCase(key, ascii::Trim(std::string_view(kSettingRows[i].key)))) {
        return i;
      }
    }
    return -1;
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
    // "PowerIndex: 20", "PowerIndex＝51", "Delay 250": a key and its value
    // with something else than '=' between them.
    if (!line.hasEquals) {
      const std::u16string characters = text.Characters(line.name);
      if (const std::optional<SignedKey> signedKey = ReadSignedKey(characters)) {
        const int row = RowIn(sectionName, signedKey->key);
        const std::optional<std::string> fix =
            row >= 0 ? MeantLine(kSettingRows[row], signedKey->value) : std::nullopt;
        MeantFor(row, line.number, signedKey->value);
        Add(line.number, Severity::Error, FindingKind::Key,
            message::SignForEquals(
                Text(line.text), signedKey->sign, signedKey->key, sectionName,
                row >= 0 ? std::vector<std::string_view>{} : SectionsOfKey(signedKey->key),
                fix.value_or("")),
            fix.value_or(""));
        return;
      }
    }
    const std::vector<std::string_view> in = SectionsOfKey(line.name);
    if (!in.empty()) {
      Add(line.number, Severity::Error, FindingKind::Key,
          message::KeyOfOtherSections(name, sectionName, in, broken ? broken->line : 0));
      return;
    }
    const std::optional<std::string_view> near = Nearest(name, here);
    const int nearRow = near ? RowIn(sectionName, *near) : -1;
    const std::optional<std::string> fix =
        nearRow >= 0 && line.hasEquals && seenKey[static_cast<size_t>(nearRow)] == 0
            ? MeantLine(kSettingRows[nearRow], text.Characters(line.value))
            : std::nullopt;
    if (fix) MeantFor(nearRow, line.number, text.Characters(line.value));
    Add(line.number, Severity::Error, FindingKind::Key,
        message::UnknownKey(name, sectionName, near.value_or(""),
                            nearRow >= 0 ? seenKey[static_cast<size_t>(nearRow)] : 0,
                            fix.value_or(""), here),
        fix.value_or(""));
  }

  static constexpr int kNone = -1;     // before the first header
  static constexpr int kIgnored = -2;  // in a section the module does not read
  struct BrokenHeaderAt {
    int64_t line;
    std::u16string section;  // what the header meant
  };

  std::string head;       // the file's first three bytes
  bool markSaid = false;  // its UTF-8 byte-order mark, if any, was spoken of
  profile::LineReader reader;
  FileText text;
  CheckedFile file;
  Intent intent;
  FindingList findings;
  std::vector<std::string_view> sections;
  std::vector<int64_t> seenSection;              // the line of each section's first header
  std::array<int64_t, kSettingCount> seenKey{};  // the line of each row's first key line
  int section = kNone;
  std::optional<BrokenHeaderAt> broken;  // the last header, if it lacks its ']'
};

SettingsCheck::SettingsCheck(const PluginSettings& before, ByteDecoder decode)
    : state_(std::make_unique<State>(before, std::move(decode))) {}

SettingsCheck::~SettingsCheck() = default;

void SettingsCheck::Feed(std::string_view bytes) {
  State& s = *state_;
  if (s.head.size() < 3) s.head.append(bytes.substr(0, 3 - s.head.size()));
  s.reader.Feed(bytes);
}

CheckedFile SettingsCheck::Finish() {
  state_->reader.Finish();
  if (!state_->markSaid && state_->Utf8Mark()) state_->MarkOnFirstLine(nullptr);
  AddChannelFindings(state_->intent, state_->file.sectionLines, state_->findings);
  if (state_->text.firstLineOfBytes != 0 && !state_->text.decode) {
    state_->findings.Add(state_->text.firstLineOfBytes, Severity::Note, FindingKind::File,
                         message::BytesNotUtf8());
  }
  CheckedFile file = std::move(state_->file);
  file.findings = std::move(state_->findings).Sorted();
  return file;
}

CheckedFile CheckSettingsText(std::string_view bytes, const PluginSettings& before,
                              ByteDecoder decode) {
  SettingsCheck check(before, std::move(decode));
  check.Feed(bytes);
  return check.Finish();
}

}  // namespace explain
