// The settings check's line reader holds a few thousand units of a line
// however long it is; these show that a line of any length still reads as
// the module's reader reads the whole text: every value, on random files of
// long runs of blanks, control characters, digits and text, and the
// findings of long lines as their short twins give them.
#include "profile/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_file.h"
#include "settings/settings_file.h"
#include "tools/explain/settings_check.h"

namespace {

// The module's reading of the whole text over `before`.
PluginSettings ModuleReads(std::string_view bytes, const PluginSettings& before) {
  SettingsPass pass;
  FillPass(before, pass);
  profile::ReadInts(profile::Decode(bytes), pass.ints);
  PluginSettings s = before;
  TakeReadPass(pass, s);
  return s;
}

// Every value changed, so that a key read shows against one not read.
PluginSettings Flipped() {
  PluginSettings s;
  for (const SettingRow& row : kSettingRows) row.field(s) ^= 0x5A5A5A5A;
  return s;
}

// The check's values agree with the module's, read over the defaults and
// over other values (so that a key one of them missed shows).
void ExpectSameValues(const std::string& bytes, const std::string& what) {
  for (const PluginSettings& before : {PluginSettings{}, Flipped()}) {
    const PluginSettings mine = explain::CheckSettingsText(bytes, before).settings;
    const PluginSettings module = ModuleReads(bytes, before);
    for (const SettingRow& row : kSettingRows) {
      ASSERT_EQ(ReadRow(mine, row), ReadRow(module, row))
          << row.section << "/" << row.name << " in " << what;
    }
  }
}

class Pieces {
 public:
  explicit Pieces(uint32_t seed) : rng_(seed) {}

  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  // A run: its length from short to far past what the reader holds.
  std::string Run() {
    static constexpr size_t kLengths[] = {1, 2, 33, 70, 140, 300, 1100, 5000};
    size_t n = kLengths[Pick(std::size(kLengths))];
    if (Pick(25) == 0) n = 70000;
    std::string out;
    switch (Pick(9)) {
      case 0:
        return std::string(n, ' ');
      case 1:  // blanks of every kind
        for (size_t i = 0; i < n; ++i) out += " \t\v\f\x1a"[Pick(5)];
        return out;
      case 2:  // anything up to ' ' but a line end
        for (size_t i = 0; i < n; ++i) {
          const char c = static_cast<char>(Pick(33));
          out += c == '\r' || c == '\n' ? ' ' : c;
        }
        return out;
      case 3:
        return std::string(n, '0');
      case 4:
        return std::string(n, "0123456789abcdefx"[Pick(17)]);
      case 5:
        for (size_t i = 0; i < n; ++i) out += static_cast<char>('0' + Pick(10));
        return out;
      case 6:
        for (size_t i = 0; i < n; ++i) out += "0123456789abcdefABCDEF"[Pick(22)];
        return out;
      case 7:  // text with the characters the reader looks for
        for (size_t i = 0; i < n; ++i) out += "ab=]['\";#. -+0x"[Pick(16)];
        return out;
      default:
        return "";
    }
  }
  std::string Maybe(const std::string& text) { return Pick(2) == 0 ? text : ""; }
  std::string MaybeRun() { return Pick(3) == 0 ? Run() : ""; }

  std::string Name(const char* name) {
    std::string out = name;
    for (char& c : out) {
      if (Pick(4) == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }

  std::string Line() {
    if (Pick(6) == 0) {
      const SettingRow& row = kSettingRows[Pick(kSettingCount)];
      return MaybeRun() + "[" + MaybeRun() + Name(row.section) + MaybeRun() + "]" + MaybeRun();
    }
    if (Pick(10) == 0) return Run() + Run();
    const SettingRow& row = kSettingRows[Pick(kSettingCount)];
    const std::string quote = Maybe(Pick(2) == 0 ? "\"" : "'");
    return MaybeRun() + Name(row.key) + MaybeRun() + Maybe("=") + MaybeRun() + quote + MaybeRun() +
           Maybe(Pick(2) == 0 ? "-" : "+") + Maybe("0" + std::string(1, "xobX"[Pick(4)])) +
           MaybeRun() + std::to_string(Pick(1000)) + MaybeRun() + Maybe(" ms") + MaybeRun() +
           Maybe(quote) + MaybeRun();
  }

  std::string File() {
    std::string text = Maybe("\xEF\xBB\xBF");
    const size_t lines = 1 + Pick(12);
    for (size_t i = 0; i < lines; ++i) text += Line() + "\r\n";
    if (Pick(4) != 0) return text;
    // The same text in UTF-16, little- or big-endian.
    const bool little = Pick(2) == 0;
    std::string wide = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : text) {
      wide += little ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return wide;
  }

 private:
  std::mt19937 rng_;
};

TEST(LineReader, LongLinesReadAsTheWholeTextReads) {
  Pieces pieces(20240601);
  for (int i = 0; i < 500; ++i) {
    const std::string file = pieces.File();
    ExpectSameValues(file, "random file " + std::to_string(i));
    if (HasFatalFailure()) return;
  }
}

// Each long line and a short line that means the same: the same values and
// the same findings (line and severity).
TEST(LineReader, LongLinesGiveTheFindingsOfTheirShortTwins) {
  const std::string many(100000, ' '), zeros(100000, '0'), text(100000, 'x');
  std::string digits;
  for (int i = 0; i < 100000; ++i) digits += static_cast<char>('0' + i * 7 % 10);
  struct Case {
    std::string longLine, shortLine;
  };
  const Case cases[] = {
      {"PowerIndex" + many + "=" + many + "20" + many, "PowerIndex = 20"},
      {"PowerIndex=" + zeros + "20", "PowerIndex=20"},
      {"PowerIndex=1" + zeros, "PowerIndex=100000000000000000000000000000000000000000"},
      {"PowerIndex=" + digits.substr(1) + "3", "PowerIndex=" + digits.substr(99960) + "3"},
      {"PowerIndex=\"20" + text + "\"", "PowerIndex=\"20xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\""},
      {"PowerIndex=20" + many + "ms", "PowerIndex=20 ms"},
      {"Delay=1." + zeros + "5 s", "Delay=1.0005 s"},
      {"PowerIndex=" + std::string(100000, '\t') + "\x01" + many + "7", "PowerIndex=\t\x01 7"},
      {"PowerIndex:" + many + "12", "PowerIndex: 12"},
      {text + "=5", std::string(70, 'x') + "=5"},
      {"[NotchValue" + many + "]\r\nBrakeIndex=3", "[NotchValue]\r\nBrakeIndex=3"},
      {"[NotchValue]" + text + "\r\nBrakeIndex=3", "[NotchValue]xxx\r\nBrakeIndex=3"},
      {"[" + text + "]\r\nBrakeIndex=3", "[" + std::string(70, 'x') + "]\r\nBrakeIndex=3"},
      {"BrakeIndex" + text + "]=4", "BrakeIndexxxx]=4"},
  };
  for (const Case& c : cases) {
    const std::string longFile = "[NotchValue]\r\n" + c.longLine + "\r\nInterval=300\r\n";
    const std::string shortFile = "[NotchValue]\r\n" + c.shortLine + "\r\nInterval=300\r\n";
    const explain::CheckedFile got = explain::CheckSettingsText(longFile);
    const explain::CheckedFile want = explain::CheckSettingsText(shortFile);
    const std::string shown = c.shortLine;
    ExpectSameValues(longFile, shown);
    for (const SettingRow& row : kSettingRows) {
      EXPECT_EQ(ReadRow(got.settings, row), ReadRow(want.settings, row))
          << row.name << ": " << shown;
    }
    EXPECT_EQ(got.lines, want.lines) << shown;
    ASSERT_EQ(got.findings.size(), want.findings.size()) << shown;
    for (size_t i = 0; i < got.findings.size(); ++i) {
      EXPECT_EQ(got.findings[i].line, want.findings[i].line) << shown;
      EXPECT_EQ(got.findings[i].severity, want.findings[i].severity)
          << shown << ": " << got.findings[i].message << " / " << want.findings[i].message;
    }
  }
}

}  // namespace
