// The settings check through its own interface: what it says of a channel,
// and a file's own text shown as the author typed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "profile/profile_file.h"
#include "tools/common/code_page.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/settings_check.h"
#include "tools/lang/lang.h"

namespace {

using explain::Finding;

// The findings as "line: message", one string.
std::string Said(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += std::to_string(f.line) + ": " + f.message + "\n";
  return out;
}

// "[NotchValue] ノッチ" and "Delay=５００" as Shift-JIS saves them.
constexpr char kShiftJis[] =
    "[NotchValue] "
    "\x83\x6D\x83\x62\x83\x60\r\nPowerIndex=51\r\nDelay=\x82\x54\x82\x4F\x82\x4F\r\n";

TEST(CodePage, DecodesWhatTheSystemKnowsAndRefusesWhatIsNoTextInThePage) {
  EXPECT_EQ(tools::FromCodePage("\x82\x54\x82\x4F", 932), u"\uFF15\uFF10");
  EXPECT_EQ(tools::FromCodePage("caf\xE9", 1252), u"caf\u00E9");
  EXPECT_EQ(tools::FromCodePage("\xE6\x97\xA5", 65001), u"\u65E5");
  EXPECT_EQ(tools::FromCodePage("", 932), u"");
  EXPECT_EQ(tools::FromCodePage("5\x82", 932), std::nullopt);  // a lead byte without its trail
  EXPECT_TRUE(tools::CanDecode(932));
  EXPECT_FALSE(tools::CanDecode(12345));
  EXPECT_EQ(tools::FromCodePage("abc", 12345), std::nullopt);
}

// A file in a code page shows its characters through the decoder; without
// one, its bytes by number, and a note on the first line that shows one
// says how to name the page.
TEST(CodePage, FindingsShowTheCharactersTypedOrSayHowToSeeThem) {
  const explain::ByteDecoder shiftJis = [](std::string_view bytes) {
    return tools::FromCodePage(bytes, 932);
  };
  const std::string decoded = Said(explain::CheckSettingsText(kShiftJis, {}, shiftJis).findings);
  EXPECT_NE(decoded.find("3: Delay=\uFF15\uFF10\uFF10"), std::string::npos) << decoded;
  EXPECT_NE(decoded.find("'\u30CE\u30C3\u30C1'"), std::string::npos) << decoded;
  EXPECT_EQ(decoded.find("<0x"), std::string::npos) << decoded;

  const std::string bytes = Said(explain::CheckSettingsText(kShiftJis).findings);
  EXPECT_NE(bytes.find("3: Delay=<0x82>T<0x82>O<0x82>O"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("1: bytes that are not UTF-8 are shown by their number"), std::string::npos)
      << bytes;
}

// A view names one of the four channels; described for another record, it
// is that record's channel that is described, in that record's values.
TEST(DescribeChannel, DescribesTheRecordItIsGivenWhateverRecordTheViewCameFrom) {
  PluginSettings on, off;
  on.first.InputIndex = 7;
  on.first.OutputIndex = 40;
  on.notch.BrakeIndex = 300;
  off.notch.BrakeIndex = 12;
  const std::array<ChannelView, 4> foreign = DescribeChannels(off);
  EXPECT_EQ(explain::DescribeChannel(on, foreign[2]),
            "slot 7 -> slot 40: 0.75-1.05 s late, updates every 300 ms");
  EXPECT_EQ(explain::DescribeChannel(on, foreign[1]),
            "off: BrakeIndex 300 names no panel slot (0 to 255)");
  EXPECT_EQ(explain::DescribeChannel(off, DescribeChannels(on)[1]),
            "brake handle -> slot 12: 0.75-0.9 s late, updates every 150 ms");
}

// --- Every advice, checked again in its place -------------------------------

// The file's text with line `number` (as an editor counts: lines end at LF,
// CR LF or a lone CR) made to hold `line` (ASCII), in the file's own
// encoding and line ends.
std::string WithLine(std::string_view bytes, int number, std::string_view line) {
  profile::ProfileText text = profile::Decode(bytes);
  std::u16string& u = text.units;
  size_t start = text.bodyStart;
  for (int n = 1; n < number && start < u.size(); ++n) {
    while (start < u.size() && u[start] != u'\r' && u[start] != u'\n') ++start;
    if (start < u.size() && u[start] == u'\r' && start + 1 < u.size() && u[start + 1] == u'\n')
      ++start;
    if (start < u.size()) ++start;
  }
  size_t end = start;
  while (end < u.size() && u[end] != u'\r' && u[end] != u'\n') ++end;
  u.replace(start, end - start, std::u16string(line.begin(), line.end()));
  return profile::Encode(text);
}

// Whether `message` holds `fix` whole: no letter or digit on either side.
bool HoldsWhole(const std::string& message, const std::string& fix) {
  for (size_t at = message.find(fix); at != std::string::npos; at = message.find(fix, at + 1)) {
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    const size_t after = at + fix.size();
    if ((at == 0 || !alnum(message[at - 1])) &&
        (after == message.size() || !alnum(message[after]))) {
      return true;
    }
  }
  return false;
}

// Whether a finding asks for a line the file lacks ("add SaveDataNumber
// under [FirstPanelValue]: ...", of a channel a fix turned on): it is about
// that missing key, not about the line where it stands.
bool AsksToAddAKey(const Finding& f) {
  static const std::regex add("; add [A-Za-z]+ under \\[");
  return std::regex_search(f.message, add);
}

// Every finding of `bytes` that advises a line says it in its words, and
// advises no other, and the file with that line in place of the finding's
// has no warning or error on that line; with `whole`, none anywhere that was
// not there before. Findings that ask to add a key the file lacks are left
// aside. Returns how many lines it advised.
int ExpectEveryFixClean(const std::string& name, std::string_view bytes, bool whole,
                        const explain::ByteDecoder& decode = {}) {
  int advised = 0;
  const std::regex write("[Ww]rite ([A-Za-z]+=-?[0-9][0-9A-Za-z]*)");
  const std::vector<Finding> before = explain::CheckSettingsText(bytes, {}, decode).findings;
  auto wasThere = [&](const Finding& g) {
    return std::any_of(before.begin(), before.end(), [&](const Finding& b) {
      return b.line == g.line && b.message == g.message;
    });
  };
  for (const Finding& f : before) {
    // A line the words tell to write is the line the finding advises.
    for (auto it = std::sregex_iterator(f.message.begin(), f.message.end(), write);
         it != std::sregex_iterator(); ++it) {
      EXPECT_EQ((*it)[1].str(), f.fix) << name << ":" << f.line << ": " << f.message;
    }
    if (f.fix.empty()) continue;
    ++advised;
    EXPECT_TRUE(HoldsWhole(f.message, f.fix)) << name << ":" << f.line << ": " << f.message
                                              << "\n  advises " << f.fix << " without saying so";
    const std::string fixed = WithLine(bytes, f.line, f.fix);
    for (const Finding& g : explain::CheckSettingsText(fixed, {}, decode).findings) {
      if (g.severity == explain::Severity::Note || AsksToAddAKey(g)) continue;
      if (g.line != f.line && (!whole || wasThere(g))) continue;
      ADD_FAILURE() << name << ":" << f.line << ": " << f.message << "\n  advises " << f.fix
                    << ", which the check finds at fault on line " << g.line << ": " << g.message;
    }
  }
  return advised;
}

// Values as authors type them, right and wrong.
constexpr const char* kTyped[] = {"0,4",
                                  "0,75",
                                  "1,500",
                                  "1 000",
                                  "1'500",
                                  "1_000",
                                  "1\xC2\xA0"
                                  "000",
                                  "12,345",
                                  "0,500",
                                  "2,5",
                                  "1 5",
                                  "1 000 000",
                                  "2min",
                                  "1 MIN",
                                  "1m",
                                  "0.5 minutes",
                                  "1.5s",
                                  "2 S",
                                  "2sec",
                                  "1,5 seconds",
                                  "750ms",
                                  "750 MS",
                                  "5ms",
                                  "4OO",
                                  "1O0",
                                  "5l",
                                  "I2",
                                  "lO",
                                  "O",
                                  "1e2",
                                  "1.5e3",
                                  "2E3",
                                  "2e3ms",
                                  "1e30",
                                  "1e-30",
                                  "0X1F",
                                  "0x1F4",
                                  "10X5",
                                  "-0.5s",
                                  "-2,5",
                                  "3000000s",
                                  "99999999999",
                                  "\xEF\xBC\x96",
                                  "\xEF\xBC\x95\xEF\xBC\x90\xEF\xBC\x90\xEF\xBD\x8D\xEF\xBD\x93",
                                  "\xEF\xBC\x90.\xEF\xBC\x95",
                                  "1.000",
                                  "20.",
                                  "20.0",
                                  "20.5",
                                  "1.2345",
                                  "0.0005",
                                  "2,560",
                                  "250 ; ms",
                                  "250 // ms",
                                  "250 # ms",
                                  "250 -- ms",
                                  "1 sec ; one second",
                                  "0,01",
                                  "1",
                                  "15",
                                  "16",
                                  "-1",
                                  "-100",
                                  "0",
                                  "-0",
                                  "256",
                                  "999",
                                  "abc",
                                  "",
                                  "=600",
                                  "==0,6",
                                  "=",
                                  "1.5\xE7\xA7\x92",
                                  "+250",
                                  "1,000.5",
                                  "0b101",
                                  "0o17",
                                  "\"250\"",
                                  "20s",
                                  "1,5",
                                  "0.4 s",
                                  ".5",
                                  "250 (ms)",
                                  "250 ' ms"};

// The values of the other settings, chosen so that no channel finding comes
// of them: every channel on, on a slot of its own, each delay far longer
// than its interval.
std::string FileFor(const SettingRow& row, const std::string& typed) {
  std::string out = "[" + std::string(row.section) + "]\r\n";
  const bool notch = std::string_view(row.section) == "NotchValue";
  const bool first = std::string_view(row.section) == "FirstPanelValue";
  const char* context[][2] = {{"PowerIndex", "201"},
                              {"BrakeIndex", "202"},
                              {"InputIndex", first ? "203" : "205"},
                              {"OutputIndex", first ? "204" : "206"},
                              {"Delay", "2147483647"},
                              {"Interval", "0"}};
  for (const auto& [key, value] : context) {
    const bool notchKey =
        std::string_view(key) == "PowerIndex" || std::string_view(key) == "BrakeIndex";
    const bool relayKey =
        std::string_view(key) == "InputIndex" || std::string_view(key) == "OutputIndex";
    if ((notchKey && !notch) || (relayKey && notch) || key == std::string_view(row.name)) continue;
    out += std::string(key) + "=" + value + "\r\n";
  }
  return out + row.name + "=" + typed + "\r\n";
}

TEST(Advice, EveryLineAdvisedForATypedValueIsCleanInItsPlace) {
  int advised = 0;
  for (const SettingRow& row : kSettingRows) {
    for (const char* typed : kTyped) {
      advised += ExpectEveryFixClean(std::string(row.section) + "/" + row.name + "=" + typed,
                                     FileFor(row, typed), true);
    }
  }
  EXPECT_GT(advised, 16 * 20) << "the check advised too few lines to say much";
}

// The hand-typed fixtures: every advice clears its own line. A file's
// NAME.args names the code page it is in ("--codepage 932").
TEST(Advice, EveryLineAdvisedInTheFixturesClearsItsLine) {
  int advised = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(MAROVANE_CHECK_FIXTURES)) {
    if (entry.path().extension() != ".ini") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::path args = entry.path();
    std::ifstream options(args.replace_extension(".args"));
    std::string option;
    uint32_t page = 0;
    if (options >> option >> page && option != "--codepage") page = 0;
    advised += ExpectEveryFixClean(
        entry.path().filename().string(), bytes, false,
        page == 0 ? explain::ByteDecoder() : explain::ByteDecoder([page](std::string_view b) {
          return tools::FromCodePage(b, page);
        }));
  }
  EXPECT_GT(advised, 40) << "the fixtures gave too few advised lines to say much";
}

// --- The same findings in Japanese --------------------------------------------

// Speaks `code` while it lives, then English again.
struct Speaking {
  explicit Speaking(const char* code) { lang::Use(*lang::Named(code)); }
  ~Speaking() { lang::Use(*lang::Named("en")); }
};

// The findings of `bytes` in Japanese are the English ones in other words:
// the same lines, severities and advised lines; each in Japanese words that
// hold its advised line whole, and tell to write ("X=N と書…") no other.
// Returns how many lines they advised.
int ExpectTheSameInJapanese(const std::string& name, std::string_view bytes,
                            const explain::ByteDecoder& decode = {}) {
  const std::vector<Finding> english = explain::CheckSettingsText(bytes, {}, decode).findings;
  std::vector<Finding> japanese;
  {
    const Speaking ja("ja");
    japanese = explain::CheckSettingsText(bytes, {}, decode).findings;
  }
  EXPECT_EQ(japanese.size(), english.size()) << name << "\n" << Said(english) << Said(japanese);
  if (japanese.size() != english.size()) return 0;
  const std::regex write("([A-Za-z]+=-?[0-9][0-9A-Za-z]*) と書");
  int advised = 0;
  for (size_t i = 0; i < english.size(); ++i) {
    const Finding& e = english[i];
    const Finding& j = japanese[i];
    const std::string where = name + ":" + std::to_string(j.line) + ": " + j.message;
    EXPECT_EQ(j.line, e.line) << where;
    EXPECT_EQ(j.severity, e.severity) << where;
    EXPECT_EQ(j.fix, e.fix) << where << "\n  in English: " << e.message;
    // Japanese words, not English ones that no table had.
    EXPECT_TRUE(std::any_of(j.message.begin(), j.message.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x80;
    })) << where;
    for (auto it = std::sregex_iterator(j.message.begin(), j.message.end(), write);
         it != std::sregex_iterator(); ++it) {
      EXPECT_EQ((*it)[1].str(), j.fix) << where;
    }
    if (j.fix.empty()) continue;
    ++advised;
    EXPECT_TRUE(HoldsWhole(j.message, j.fix))
        << where << "\n  advises " << j.fix << " without saying so";
  }
  return advised;
}

// Every file the advice tests check: every setting with every typed value,
// and the fixtures with their code pages.
TEST(Advice, JapaneseFindingsAreTheEnglishOnesAndAdviseTheSameLines) {
  int advised = 0;
  for (const SettingRow& row : kSettingRows) {
    for (const char* typed : kTyped) {
      advised += ExpectTheSameInJapanese(std::string(row.section) + "/" + row.name + "=" + typed,
                                         FileFor(row, typed));
    }
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(MAROVANE_CHECK_FIXTURES)) {
    if (entry.path().extension() != ".ini") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool cp932 =
        std::filesystem::exists(std::filesystem::path(entry.path()).replace_extension(".args"));
    advised += ExpectTheSameInJapanese(
        entry.path().filename().string(), bytes,
        cp932 ? explain::ByteDecoder([](std::string_view b) { return tools::FromCodePage(b, 932); })
              : explain::ByteDecoder());
  }
  EXPECT_GT(advised, 16 * 20 + 40) << "the check advised too few lines to say much";
}

// The words of the channels and of the foresight, put together in Japanese
// order: the channel, its slot, when, what, then what to write.
TEST(Advice, JapaneseChannelWordsComeInTheirOwnOrder) {
  PluginSettings s;
  s.first.InputIndex = 1;
  s.first.OutputIndex = 101;
  const std::string file = "[FirstPanelValue]\r\nInputIndex=1\r\nOutputIndex=101\r\n";
  const Speaking ja("ja");
  const std::vector<Finding> findings = explain::CheckSettingsText(file).findings;
  ASSERT_EQ(findings.size(), 1u) << Said(findings);
  EXPECT_EQ(findings[0].message,
            "第 1 リレーのスロット 101 は、スロット 1 が変わり続けている間、約 300 ms ごとに、"
            "1 フレームだけ古い値に戻ります。[FirstPanelValue] に SaveDataNumber を加え、"
            "SaveDataNumber=5 としてください（すべての変化を残すなら -1）。");
  EXPECT_EQ(explain::DescribeChannel(s, DescribeChannels(s)[2]),
            "スロット 1 → スロット 101: 0.75-1.05 s 遅れて表示、300 ms ごとに更新");
  EXPECT_EQ(explain::DescribeChannel(s, DescribeChannels(s)[0]),
            "オフ: PowerIndex 999 はパネルのスロット（0 から 255）を指していません");
  EXPECT_EQ(explain::FormatFinding("a.ini", findings[0]).rfind("a.ini:1: 警告: 第 1 リレー", 0),
            0u);
}

}  // namespace
