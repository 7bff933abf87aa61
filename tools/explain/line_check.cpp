// The settings check's findings about lines: the file read line by line as
// the module's reader reads it, and each line the module ignores, reads
// otherwise than written, or reads as meant from an unusual spelling.
#include <algorithm>
#include <optional>

#include "profile/line_reader.h"
#include "profile/profile_file.h"
#include "tools/explain/findings.h"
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
                         diagonal + (LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]) ? 0 : 1)});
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

// "a, b and c"; with `bracketed`, "[a], [b] and [c]".
std::string List(const std::vector<std::string_view>& names, bool bracketed = true) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    out += (i == 0                  ? ""
            : i + 1 == names.size() ? " and "
                                    : ", ") +
           (bracketed ? Bracketed(names[i]) : std::string(names[i]));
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

}  // namespace

struct SettingsCheck::State {
  State(const PluginSettings& before)
      : reader([this](const profile::ProfileLine& line) { Line(line); }) {
    file.settings = before;
    sections = Sections();
    seenSection.assign(sections.size(), 0);
  }

  std::string Text(std::u16string_view units) const { return Shown(units, reader.encoding()); }

  void Add(int64_t line, Severity severity, FindingKind kind, std::string message) {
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
    const std::u16string_view after = TrimSpaces(text.substr(text.rfind(u']') + 1));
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
    const std::u16string_view meant = TrimSpaces(line.text.substr(1));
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
        if (r.section == sectionName) here.push_back(TrimSpaces(std::string_view(r.key)));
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
    CheckValue(line, row, reader.encoding(), file, findings);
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
        const std::u16string_view key = TrimSpaces(line.name.substr(0, colon));
        const int row = AnyRowOf(key);
        if (row >= 0) {
          Add(line.number, Severity::Error, FindingKind::Key,
              "'" + Text(line.text) + "' uses ':' where the file needs '=', so the line is " +
                  "ignored; write " + kSettingRows[row].name + "=" +
                  Text(TrimSpaces(line.name.substr(colon + 1))));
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
      message += "; the keys of " + Bracketed(sectionName) + " are " + List(here, false);
    }
    Add(line.number, Severity::Error, FindingKind::Key, message);
  }

  static constexpr int kNone = -1;     // before the first header
  static constexpr int kIgnored = -2;  // in a section the module does not read
  struct BrokenHeaderAt {
    int64_t line;
    std::u16string section;  // what the header meant
  };

  profile::LineReader reader;
  CheckedFile file;
  FindingList findings;
  std::vector<std::string_view> sections;
  std::vector<int64_t> seenSection;              // the line of each section's first header
  std::array<int64_t, kSettingCount> seenKey{};  // the line of each row's first key line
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
