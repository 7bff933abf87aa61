// The settings check through its own interface: what it says of a channel,
// and a file's own text shown as the author typed it.
#include <gtest/gtest.h>

#include "tools/common/code_page.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/settings_check.h"

namespace {

using explain::Finding;

// The findings as "line: message", one string.
std::string Said(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += std::to_string(f.line) + ": " + f.message + "\n";
  return out;
}

// "[NotchValue] ; ノッチ" and "Delay=５００" as Shift-JIS saves them.
constexpr char kShiftJis[] =
    "[NotchValue] ; "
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
  EXPECT_NE(decoded.find("'; \u30CE\u30C3\u30C1'"), std::string::npos) << decoded;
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

}  // namespace
