/*
 * Checks a settings file's text against the settings table and reports findings as (line,
 * severity, message) records. The Checker decodes the bytes into profile lines and walks them in
 * order, tracking the current section so each header and key line is matched against the table.
 * Matched keys overwrite a copy of the settings the module held before, and the line each value
 * came from is recorded. Once every line is read, Channels judges the values together through
 * DescribeChannels, using those recorded lines to place findings, and the findings are then sorted
 * by line.
 */
#include "tools/explain/settings_check.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "channels/channel_view.h"
#include "channels/panel.h"
#include "platform/profile_file.h"

namespace explain {
namespace {

// Text as an author can read it in a message: a character that is not plain
// ASCII (a no-break space, say) is shown by its number, U+00A0.
std::string Narrow(std::u16string_view s) {
  // Works per UTF-16 unit, so a character outside the BMP shows as two codes; printable ASCII
  // (0x20 to 0x7E) passes through, and a tab (0x09) becomes <U+0009>.
  std::string out;
  for (char16_t c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

// ASCII only: other bytes pass unchanged, so Distance compares non-ASCII text exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Strips spaces only; tabs and other blanks stay part of the name.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Edits between two names, case aside: a typo is one or two.
size_t Distance(std::string_view a, std::string_view b) {
  // Levenshtein distance kept in one row: before row[j] is overwritten, `diagonal` holds the
  // previous row's value at j-1. For example, "Dealy" against "Delay" gives 2, two substitutions.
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
  std::optional<std::string_view> best;
  // A match must be within max(2, length/4) edits: "Dealy" (5 chars) allows 2, a 12-char name
  // allows 3. Strict < keeps the earliest of equally close names.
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
  // Keeps each section's first appearance in the table, dropping repeats, so messages list
  // sections in table order.
  std::vector<std::string_view> out;
  for (const SettingRow& row : kSettingRows) {
    if (std::find(out.begin(), out.end(), row.section) == out.end()) out.push_back(row.section);
  }
  return out;
}

std::string Bracketed(std::string_view section) {
  std::string out = "[";
  return out.append(section).append("]");
}

// Where a key of the file is read: "[FirstPanelValue] and [SecondPanelValue]".
std::string SectionsOfKey(std::u16string_view key) {
  // Joins as "[A]", "[A] and [B]" or "[A], [B] and [C]"; empty when no row has the key, which
  // callers read as an unknown key.
  std::vector<std::string_view> in;
  for (const SettingRow& row : kSettingRows) {
    if (profile::SameName(key, row.key) &&
        std::find(in.begin(), in.end(), row.section) == in.end()) {
      in.push_back(row.section);
    }
  }
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    out += (i == 0 ? "" : i + 1 == in.size() ? " and " : ", ") + Bracketed(in[i]);
  }
  return out;
}

// Milliseconds as seconds: 2000 gives "2", 750 gives "0.750" trimmed to "0.75". The trim cannot
// reach the point, because ms % 1000 != 0 leaves a nonzero digit among the three decimals.
std::string Ms(int64_t ms) {
  char text[32];
  if (ms % 1000 == 0) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(ms / 1000));
  } else {
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ms) / 1000.0);
    std::string t = text;
    while (t.back() == '0') t.pop_back();
    return t;
  }
  return text;
}

// Reads the file line by line, as the profile functions do, and says what
// the module makes of each line.
class Checker {
 public:
  // Starts from `before`, so a key the file omits keeps its held value. Channels runs only after
  // every line, because it needs file_.lines complete. The stable sort keeps the emission order of
  // findings on the same line.
  Checker(std::string_view bytes, const PluginSettings& before) {
    file_.settings = before;
    sections_ = Sections();
    seenSection_.assign(sections_.size(), 0);
    const profile::ProfileText text = profile::Decode(bytes);
    for (const profile::ProfileLine& line : profile::Lines(text)) Line(line);
    Channels();
    std::stable_sort(file_.findings.begin(), file_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
  }

  // Rvalue-qualified: the result is moved out, so a Checker yields its file once.
  CheckedFile Result() && { return std::move(file_); }

 private:
  void Add(int line, Severity severity, std::string message) {
    file_.findings.push_back(Finding{line, severity, std::move(message)});
  }

  void Line(const profile::ProfileLine& line) {
    // Every line is narrowed up front, so messages and Nearest see the same text the author is
    // shown.
    const std::string name = Narrow(line.name);
    if (line.header) {
      Header(line.number, line.name, name);
      return;
    }
    // A line the author marked as a comment reads as a key no one asks for,
    // which is harmless: not worth a word.
    if (name.empty() || name.front() == ';' || name.front() == '#') return;
    // Reached only for key lines; kNone and kIgnored both return here, so Key always sees a valid
    // section index.
    if (section_ == kNone) {
      const std::string in = SectionsOfKey(line.name);
      Add(line.number, Severity::Error,
          "'" + name + "' comes before the first [section], so it is ignored" +
              (in.empty() ? "" : ": put it under " + in));
      return;
    }
    if (section_ == kIgnored) return;  // said at the section's header
    Key(line, name);
  }

  // The names of the file are matched as the reader matches them; `shown` is
  // the name in a message.
  void Header(int number, std::u16string_view name, const std::string& shown) {
    // Names match as the profile reader matches them. seenSection_ holds the first header's line,
    // with 0 meaning not yet seen.
    for (size_t i = 0; i < sections_.size(); ++i) {
      if (!profile::SameName(name, sections_[i])) continue;
      if (seenSection_[i] != 0) {
        // A repeated header switches to kIgnored, so Line drops the keys below it without a
        // finding of their own.
        section_ = kIgnored;
        Add(number, Severity::Error,
            Bracketed(sections_[i]) + " appears again (first on line " +
                std::to_string(seenSection_[i]) +
                "): only the first is read, so the keys below this one are ignored; move them "
                "into the first");
        return;
      }
      seenSection_[i] = number;
      section_ = static_cast<int>(i);
      return;
    }
    // No table section matched: the keys below are dropped silently, and this one error covers
    // them.
    section_ = kIgnored;
    std::string message =
        "unknown section [" + shown + "]: its keys are ignored (the module reads ";
    for (size_t i = 0; i < sections_.size(); ++i) {
      message += (i == 0                      ? ""
                  : i + 1 == sections_.size() ? " and "
                                              : ", ") +
                 Bracketed(sections_[i]);
    }
    message += ")";
    if (const auto near = Nearest(shown, sections_)) {
      message += "; did you mean " + Bracketed(*near) + "?";
    }
    Add(number, Severity::Error, message);
  }

  void Key(const profile::ProfileLine& line, const std::string& name) {
    const std::string_view section = sections_[static_cast<size_t>(section_)];
    // `here` collects the section's trimmed keys for a suggestion. `row` ends as the last table
    // row in this section whose key matches.
    int row = -1;
    std::vector<std::string_view> here;
    for (int i = 0; i < kSettingCount; ++i) {
      if (kSettingRows[i].section != section) continue;
      here.push_back(Trim(kSettingRows[i].key));
      if (profile::SameName(line.name, kSettingRows[i].key)) row = i;
    }
    if (row < 0) {
      // An unmatched key is either read in other sections, named with where it belongs, or unknown
      // anywhere and offered the nearest key of this section.
      const std::string in = SectionsOfKey(line.name);
      if (!in.empty()) {
        Add(line.number, Severity::Error,
            name + " is not read in " + Bracketed(section) + ", so it is ignored: it belongs in " +
                in);
      } else {
        std::string message = "unknown key '" + name + "' in " + Bracketed(section) + " is ignored";
        if (const auto near = Nearest(name, here)) {
          message += "; did you mean " + std::string(*near) + "?";
        }
        Add(line.number, Severity::Error, message);
      }
      return;
    }
    const SettingRow& r = kSettingRows[row];
    const std::string field = std::string(r.name);
    // The first occurrence wins; repeats are reported against seenKey_'s line and never touch the
    // value.
    if (seenKey_[row] != 0) {
      Add(line.number, Severity::Error,
          field + " appears again in " + Bracketed(section) + " (first on line " +
              std::to_string(seenKey_[row]) + "): only the first is read");
      return;
    }
    seenKey_[row] = line.number;
    // Records the line that supplies this row's value; Channels uses it to decide whether a
    // finding belongs to this file.
    file_.lines[row] = line.number;
    int32_t& value = r.field(file_.settings);
    const int32_t held = value;
    // An empty or '='-less line leaves the held value in place, and its line is cleared so channel
    // findings never point to it.
    if (!line.hasEquals || line.value.empty()) {
      file_.lines[row] = 0;  // the value held stays: it does not come from this line
      Add(line.number, Severity::Warning,
          field + (line.hasEquals ? " has no value" : " has no '='") +
              ", so it keeps the value it holds (" + std::to_string(held) +
              "), which is not always the default; write " + field + "=" +
              std::to_string(r.defaultValue) + " to be sure");
      return;
    }
    const profile::IntReading reading = profile::ReadInt(line.value);
    // The value is stored before any check, so a line without digits leaves 0 and a wrapped number
    // leaves the wrapped value, both as the module reads them.
    value = reading.value;
    const std::string written = Narrow(line.value);
    if (!reading.digits) {
      Add(line.number, Severity::Error,
          field + " = " + written + " holds no number, so it reads as 0");
      return;
    }
    // No return here: a wrapped number followed by text gets both findings on the same line.
    if (reading.wrapped) {
      Add(line.number, Severity::Error,
          written.substr(0, reading.end) + " does not fit in 32 bits, so " + field + " reads as " +
              std::to_string(value) + "; use a number from -2147483648 to " + "2147483647");
    }
    // reading.end indexes line.value, where the number's reading stopped; anything after it was
    // dropped by the reader.
    if (reading.end < line.value.size()) {
      const std::string rest = Narrow(line.value.substr(reading.end));
      const std::string_view note = Trim(rest);
      // Text starting with ';' or '#' looks like a comment, but the file has none, so it only
      // warns that the number happened to survive.
      if (!note.empty() && (note.front() == ';' || note.front() == '#')) {
        Add(line.number, Severity::Warning,
            "the text after the number is part of the value (the file has no comments); " + field +
                " reads as " + std::to_string(value) + " only because reading stops there");
      } else {
        Add(line.number, Severity::Error,
            "the text after the number is ignored: " + field + " = " + written + " reads as " +
                std::to_string(value) + "; write the number alone, with no separators");
      }
    }
  }

  // What the values do together, channel by channel. A finding is about this
  // file: it names a line of it.
  void Channels() {
    const PluginSettings& s = file_.settings;
    const std::array<ChannelView, 4> channels = DescribeChannels(s);
    // 0 for a field with no table row or one the file did not set, so a value only carried over
    // from `before` never raises a finding.
    auto lineOf = [&](const int32_t* field) {
      const int row = SettingRowOf(s, field);
      return row < 0 ? 0 : file_.lines[row];
    };
    auto fieldName = [&](const int32_t* field) {
      const int row = SettingRowOf(s, field);
      return std::string(kSettingRows[row].name);
    };
    std::vector<const int32_t*> said;  // fields already spoken of, for shared rows
    // Marks a field as reported, so a row several channels share is spoken of once. Only the delay
    // and interval checks use it.
    auto once = [&](const int32_t* field) {
      if (std::find(said.begin(), said.end(), field) != said.end()) return false;
      said.push_back(field);
      return true;
    };
    // A slot outside 0 to 255 other than the usual 999 and -1 is likely a slip.
    auto offOnPurpose = [](int32_t v) { return v == 999 || v == -1; };

    for (const ChannelView& c : channels) {
      if (!c.on) {
        // Blames the output when it is invalid, else the input. For output 300 and input 5, the
        // warning lands on the output's line and names both values.
        const int32_t* bad = !IsValidSlot(*c.output) ? c.output : c.input;
        const int32_t* good = bad == c.output ? c.input : c.output;
        if (c.input != nullptr && IsValidSlot(*good) && lineOf(bad) + lineOf(good) != 0) {
          Add(lineOf(bad) != 0 ? lineOf(bad) : lineOf(good), Severity::Warning,
              "the " + std::string(c.name) + " is off: " + fieldName(bad) + " " +
                  std::to_string(*bad) + " names no panel slot (0 to 255) while " +
                  fieldName(good) + " " + std::to_string(*good) + " does");
          continue;
        }
        // Reached when the half-off case does not apply. Each invalid slot with a line of its own
        // is reported, unless it is 999 or -1.
        for (const int32_t* slot : {c.output, c.input}) {
          if (slot != nullptr && !IsValidSlot(*slot) && !offOnPurpose(*slot) && lineOf(slot) != 0) {
            Add(lineOf(slot), Severity::Warning,
                fieldName(slot) + " " + std::to_string(*slot) + " is outside 0 to 255, so the " +
                    c.name + " is off; 999 turns it off on purpose");
          }
        }
        continue;
      }
      // Reported on whichever of the two lines comes later in the file.
      if (c.input != nullptr && *c.input == *c.output && lineOf(c.input) + lineOf(c.output) != 0) {
        Add(std::max(lineOf(c.input), lineOf(c.output)), Severity::Warning,
            "the " + std::string(c.name) + " copies slot " + std::to_string(*c.output) +
                " onto itself: at every sampling it re-reads its own delayed output");
      }
      if (*c.delay < 0 && lineOf(c.delay) != 0 && once(c.delay)) {
        Add(lineOf(c.delay), Severity::Warning,
            "Delay " + std::to_string(*c.delay) +
                " is negative: it acts like 0 while the clock runs forward");
      }
      // A negative delay is already reported above, so the interval comparison is made only
      // against delays of 0 or more.
      if (*c.delay >= 0 && *c.interval > *c.delay && lineOf(c.interval) + lineOf(c.delay) != 0 &&
          once(c.interval)) {
        Add(lineOf(c.interval) != 0 ? lineOf(c.interval) : lineOf(c.delay), Severity::Warning,
            "Interval " + std::to_string(*c.interval) + " is longer than Delay " +
                std::to_string(*c.delay) + ": the " + c.name + " updates only every " +
                std::to_string(c.step) + " ms, so a change shows " + Ms(c.lagMin) + " to " +
                Ms(c.lagMax) + " s late, more from the steps than from the delay");
      }
      if (*c.keep < 0 && lineOf(c.keep) != 0) {
        Add(lineOf(c.keep), Severity::Warning,
            fieldName(c.keep) + " " + std::to_string(*c.keep) + " keeps every change: the " +
                c.name + "'s queue grows for as long as the train runs; a small count such as " +
                std::to_string(kSettingRows[SettingRowOf(s, c.keep)].defaultValue) +
                " keeps it short");
      }
    }
    // Two channels on one output slot: the later one in the frame wins.
    for (size_t a = 0; a < channels.size(); ++a) {
      // Each unordered pair once. The channel with the higher index is `y`, and it is named as the
      // winner.
      for (size_t b = a + 1; b < channels.size(); ++b) {
        const ChannelView& x = channels[a];
        const ChannelView& y = channels[b];
        if (!x.on || !y.on || *x.output != *y.output) continue;
        const int line = std::max(lineOf(x.output), lineOf(y.output));
        if (line == 0) continue;
        Add(line, Severity::Warning,
            "the " + std::string(x.name) + " and the " + y.name + " both write slot " +
                std::to_string(*y.output) + ": the " + y.name +
                "'s value wins every frame, since it runs later");
      }
    }
  }

  // Negative, so they can never be confused with an index into sections_.
  static constexpr int kNone = -1;     // before the first header
  static constexpr int kIgnored = -2;  // in a section the module does not read
  CheckedFile file_;
  std::vector<std::string_view> sections_;
  std::vector<int> seenSection_;              // the line of each section's first header
  std::array<int, kSettingCount> seenKey_{};  // the line of each row's first key line
  int section_ = kNone;
};

}  // namespace

// The Checker does all its work in its constructor; Result moves the outcome out of the temporary.
CheckedFile CheckSettingsText(std::string_view bytes, const PluginSettings& before) {
  return Checker(bytes, before).Result();
}

// 0 for no findings, 1 when there are only warnings, 2 when there is any error.
int ExitStatusFor(const std::vector<Finding>& findings) {
  int status = 0;
  for (const Finding& f : findings)
    status = std::max(status, f.severity == Severity::Error ? 2 : 1);
  return status;
}

std::string FormatFinding(std::string_view file, const Finding& finding) {
  std::string out(file);
  if (finding.line > 0) out.append(":").append(std::to_string(finding.line));
  out.append(finding.severity == Severity::Error ? ": error: " : ": warning: ");
  return out.append(finding.message);
}

// An example of an active channel: input 5, output 7, lag 500 to 800, step 300 gives "slot 5 ->
// slot 7: 0.5-0.8 s late, updates every 300 ms". A channel without an input slot shows its
// `source` instead.
std::string DescribeChannel(const PluginSettings& s, const ChannelView& c) {
  auto slotName = [](int32_t v) { return "slot " + std::to_string(v); };
  if (!c.on) {
    std::vector<std::string> bad;
    // Collects each setting whose value names no panel slot, input first; the message then uses
    // "names" for one and "name" for two.
    for (const int32_t* slot : {c.input, c.output}) {
      if (slot == nullptr || IsValidSlot(*slot)) continue;
      bad.push_back(std::string(kSettingRows[SettingRowOf(s, slot)].name) + " " +
                    std::to_string(*slot));
    }
    return "off: " + (bad.size() == 2 ? bad[0] + " and " + bad[1] + " name" : bad[0] + " names") +
           " no panel slot (0 to 255)";
  }
  std::string out = (c.input != nullptr ? slotName(*c.input) : std::string(c.source)) + " -> " +
                    slotName(*c.output) + ": ";
  out += c.lagMin == c.lagMax ? Ms(c.lagMin) : Ms(c.lagMin) + "-" + Ms(c.lagMax);
  out += " s late, ";
  out += c.step == 0 ? "updates every frame" : "updates every " + std::to_string(c.step) + " ms";
  return out;
}

}  // namespace explain
