// Scenario reading: numbers as the stand's README says they are written, and
// whole steps parsed into what they do.
#include "tools/stand/scenario.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

TEST(ScenarioNumbers, AreDecimalOrHexadecimal) {
  // Each word is paired with its number, or with nullopt where parsing must fail: out of int32
  // range, a bare prefix or sign, trailing characters, a fraction, empty input, or a leading plus.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"0", 0},
      {"010", 10},  // decimal: a leading zero is not octal
      {"08", 8},
      {"-12", -12},
      {"0x10", 16},
      {"0XfF", 255},
      {"-0x80000000", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"0x", std::nullopt},
      {"12x", std::nullopt},
      {"1.5", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
  };
  for (const auto& [word, want] : cases) EXPECT_EQ(stand::ParseNumber(word), want) << word;
}

TEST(ScenarioSteps, PrefixesAndBlocksAreReadWhole) {
  // The script holds four steps. The comment line is skipped, and the prefixes "at" and "on" come
  // in either order. A settings block runs up to "end" and is stored with CRLF line ends. Lines
  // count from 1.
  const stand::Scenario s = stand::ParseScenario(
      "# comment\n"
      "at 5 on posix call SetPower 3   # trailing comment\n"
      "on windows at 0x10 expect slot 7 is untouched\n"
      "settings\n"
      "[NotchValue]\n"
      "end\n"
      "panel 1 ramps 0 to 80 from 0 to 2000\n",
      "s.txt");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].line, 2);
  EXPECT_EQ(s.steps[0].at, 5);
  EXPECT_EQ(s.steps[0].on, stand::System::Posix);
  EXPECT_EQ(std::get<stand::Call>(s.steps[0].action).arg, 3);
  // "at 0x10" gives 16 under the same hexadecimal rule that ParseNumber applies.
  EXPECT_EQ(s.steps[1].at, 16);
  EXPECT_FALSE(std::get<stand::ExpectSlot>(s.steps[1].action).value.has_value());
  EXPECT_EQ(std::get<stand::WriteSettings>(s.steps[2].action).bytes, "[NotchValue]\r\n");
  EXPECT_EQ(s.steps[3].line, 7);
  EXPECT_EQ(std::get<stand::PanelRamp>(s.steps[3].action).to, 2000);
}

}  // namespace
