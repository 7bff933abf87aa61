// The message tables: every message renders with its values in every
// language, and is found by its name.
#include "tools/lang/lang.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "text/utf.h"

namespace {

const lang::Language& Code(const char* code) { return *lang::Named(code); }

// Each test starts and ends in English.
class Lang : public testing::Test {
 protected:
  void SetUp() override { lang::Use(Code("en")); }
  void TearDown() override { lang::Use(Code("en")); }
};

// The placeholders of a text, as often as they stand in it.
std::vector<std::string> PlaceholdersOf(std::string_view text) {
  std::vector<std::string> names;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view name = lang::table::PlaceholderAt(text, i);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

size_t Count(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(Lang, EveryMessageRendersWithItsValuesInEveryLanguage) {
  ASSERT_GE(lang::Languages().size(), 2u);
  for (const lang::Language& language : lang::Languages()) {
    for (const lang::Entry& entry : lang::kEnglish) {
      SCOPED_TRACE(std::string(language.code) + " " + entry.name);
      const std::optional<lang::Msg> message = lang::Find(entry.name);
      ASSERT_TRUE(message.has_value());
      std::vector<lang::Arg> args;
      for (const std::string& name : PlaceholdersOf(entry.text)) {
        args.emplace_back(name, "<" + name + ":値>");
      }
      const std::string said = lang::SayIn(language, *message, args);
      for (const lang::Arg& arg : args) EXPECT_NE(said.find(arg.value), std::string::npos) << said;
      EXPECT_EQ(said.find_first_of("{}"), std::string::npos) << said;
      EXPECT_TRUE(utf::ToUtf16(said).has_value()) << "not UTF-8: " << said;
    }
  }
}

TEST_F(Lang, ValuesReplaceEveryPlaceholderOnceAndNumbersAreDigits) {
  // Japanese names the section three times: each is the value.
  const std::vector<lang::Arg> section = {{"section", "NotchValue"}, {"first", 3}};
  const std::string again = lang::SayIn(Code("ja"), "check.section_again", section);
  EXPECT_EQ(Count(again, "[NotchValue]"), 3u) << again;
  EXPECT_NE(again.find("3 行目"), std::string::npos) << again;

  // A value is not read again for placeholders: the author's text stays whole.
  const std::vector<lang::Arg> braces = {{"text", "{key}:{value}"}, {"key", "K"}, {"value", "V"}};
  EXPECT_EQ(lang::SayIn(Code("en"), "check.colon_for_equals", braces),
            "'{key}:{value}' uses ':' where the file needs '=', so the line is ignored; write K=V");

  // A placeholder given no value shows, so that the mistake is seen.
  EXPECT_EQ(lang::Say("stand.max_frames_not_positive"),
            "--max-frames takes a positive number, not \"{value}\"");

  // Numbers as English writes them: a sign, no separators.
  EXPECT_EQ(lang::Say("check.more_findings.other", {{"count", 1234567}, {"shown", -20}}),
            "1234567 more findings like the -20 above, from this line on, are not listed");
  lang::Use(Code("ja"));
  EXPECT_EQ(
      lang::Say("check.more_findings.other", {{"count", 18446744073709551615ull}, {"shown", 20}}),
      "この行から先にも、上の 20 件と同じ種類の指摘があと 18446744073709551615 件ありますが、"
      "一覧には載せていません。");
}

TEST_F(Lang, MessagesAreFoundByTheirNames) {
  for (const lang::Entry& entry : lang::kEnglish) {
    const std::optional<lang::Msg> found = lang::Find(entry.name);
    ASSERT_TRUE(found.has_value()) << entry.name;
    EXPECT_STREQ(found->name(), entry.name);
  }
  EXPECT_EQ(lang::Find("check.section_again")->index(), lang::Msg("check.section_again").index());
  for (const char* name : {"", "check", "check.", "check.section_again ", "Check.section_again",
                           "check.section_again.one"}) {
    EXPECT_FALSE(lang::Find(name).has_value()) << name;
  }
}

}  // namespace
