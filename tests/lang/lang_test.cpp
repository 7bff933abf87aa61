// The message tables and the language choice: every message renders with its
// values in every language; a locale's variables and --lang choose the
// language.
#include "tools/lang/lang.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "text/utf.h"

namespace {

// Dereferences the result of Named without a check; callers pass only "en" and "ja", which every
// test here expects to exist.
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
  // Every byte offset is tried, so a placeholder is collected each time it occurs, and offsets
  // where PlaceholderAt finds no placeholder yield an empty view that is skipped.
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view name = lang::table::PlaceholderAt(text, i);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

size_t Count(std::string_view text, std::string_view part) {
  size_t count = 0;
  // The search resumes at at + 1 rather than past the match, so overlapping matches count: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(Lang, EveryMessageRendersWithItsValuesInEveryLanguage) {
  // Two or more languages are required so that the loop checks a translation and not only the
  // English table.
  ASSERT_GE(lang::Languages().size(), 2u);
  for (const lang::Language& language : lang::Languages()) {
    for (const lang::Entry& entry : lang::kEnglish) {
      SCOPED_TRACE(std::string(language.code) + " " + entry.name);
      const std::optional<lang::Msg> message = lang::Find(entry.name);
      ASSERT_TRUE(message.has_value());
      std::vector<lang::Arg> args;
      for (const std::string& name : PlaceholdersOf(entry.text)) {
        // Each value wraps its placeholder's name with a non-ASCII character, so each value is
        // distinct and can be found in the rendered text.
        args.emplace_back(name, "<" + name + ":値>");
      }
      const std::string said = lang::SayIn(language, *message, args);
      for (const lang::Arg& arg : args) EXPECT_NE(said.find(arg.value), std::string::npos) << said;
      // A leftover brace would show a placeholder the translation kept but that no value filled,
      // and the conversion to UTF-16 fails on anything that is not valid UTF-8.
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
  // The number 3 must appear as plain digits followed by a space and 行目.
  EXPECT_NE(again.find("3 行目"), std::string::npos) << again;

  // A value is not read again for placeholders: the author's text stays whole.
  const std::vector<lang::Arg> braces = {
      {"name", "{fix}"}, {"section", "S"}, {"nearest", "K"}, {"fix", "K=V"}};
  EXPECT_EQ(lang::SayIn(Code("en"), "check.unknown_key.near_fix", braces),
            "unknown key '{fix}' in [S] is ignored; did you mean K? Write K=V");

  // A placeholder given no value shows, so that the mistake is seen.
  EXPECT_EQ(lang::Say("stand.max_frames_not_positive"),
            "--max-frames takes a positive whole number, not \"{value}\"");

  // Numbers as English writes them: a sign, no separators.
  EXPECT_EQ(lang::Say("check.more_findings.other", {{"count", 1234567}, {"shown", -20}}),
            "1234567 more findings like the -20 above, from this line on, are not listed");
  // Say takes no language and renders in the current one; TearDown restores English afterwards.
  lang::Use(Code("ja"));
  // The largest unsigned 64-bit value must print in full, with no separators.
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
  // Find and constructing a Msg directly from the same name must give the same index.
  EXPECT_EQ(lang::Find("check.section_again")->index(), lang::Msg("check.section_again").index());
  // Lookup is exact: an empty name, a prefix, a trailing blank, a change of case and an extra
  // suffix all fail.
  for (const char* name : {"", "check", "check.", "check.section_again ", "Check.section_again",
                           "check.section_again.one"}) {
    EXPECT_FALSE(lang::Find(name).has_value()) << name;
  }
}

TEST_F(Lang, TheLocaleVariablesChooseTheLanguage) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* want;
  };
  // A non-empty LC_ALL wins, then LC_MESSAGES, then LANG, and an empty variable counts as unset.
  // Only a language part of ja, in any case and with any territory, codeset or modifier, chooses
  // Japanese. C, POSIX, jam, de and unset all fall back to English.
  const Case cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", "ja"},
      {nullptr, nullptr, "ja_JP.eucJP", "ja"},
      {nullptr, nullptr, "ja_JP", "ja"},
      {nullptr, nullptr, "ja", "ja"},
      {nullptr, nullptr, "ja_JP@cjknarrow", "ja"},
      {nullptr, nullptr, "JA_jp.utf8", "ja"},
      {nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, "POSIX", "en"},
      {nullptr, nullptr, "de_DE.UTF-8", "en"},
      {nullptr, nullptr, "jam_JM.UTF-8", "en"},  // Jamaican, not Japanese
      {nullptr, nullptr, nullptr, "en"},
      {"", "", "", "en"},
      {"", "", "ja_JP.UTF-8", "ja"},                       // empty is unset
      {"C", nullptr, "ja_JP.UTF-8", "en"},                 // LC_ALL first
      {"ja_JP.UTF-8", "en_US.UTF-8", "C", "ja"},           //
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "ja"},       // then LC_MESSAGES
      {nullptr, "POSIX", "ja_JP.UTF-8", "en"},             //
      {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "en"}  //
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(lang::FromLocaleVariables(c.lcAll, c.lcMessages, c.lang).code, c.want)
        << (c.lcAll ? c.lcAll : "unset") << " / " << (c.lcMessages ? c.lcMessages : "unset")
        << " / " << (c.lang ? c.lang : "unset");
  }
  // Windows' names of its UI languages.
  EXPECT_STREQ(lang::FromLocaleName("ja-JP").code, "ja");
  EXPECT_STREQ(lang::FromLocaleName("en-US").code, "en");
}

TEST_F(Lang, LangOptionChoosesTheLanguageAndLeavesTheRest) {
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    const char* want;
    Args rest;
  };
  // --lang takes either the next argument or the text after =, in any case, and a later --lang
  // overrides an earlier one. Each form is removed while the other arguments keep their order, and
  // look-alikes such as --language and --lang-ja stay untouched and leave English in effect.
  const Case cases[] = {
      {{"check", "--lang", "ja", "x.ini"}, "ja", {"check", "x.ini"}},
      {{"--lang=ja", "report", "train"}, "ja", {"report", "train"}},
      {{"--lang", "JA", "--help"}, "ja", {"--help"}},
      {{"check", "--lang", "ja", "x.ini", "--lang=en"}, "en", {"check", "x.ini"}},
      {{"check", "x.ini"}, "en", {"check", "x.ini"}},
      {{"--language", "ja", "--lang-ja"}, "en", {"--language", "ja", "--lang-ja"}},
  };
  for (const Case& c : cases) {
    // English is reset before each case, so a case that passes no option must leave English
    // current.
    lang::Use(Code("en"));
    Args args = c.args;
    // An empty string from TakeLangOption means the option was taken without error.
    EXPECT_EQ(lang::TakeLangOption(args), "") << c.args[0];
    EXPECT_STREQ(lang::Current().code, c.want) << c.args[0];
    EXPECT_EQ(args, c.rest);
  }
}

TEST_F(Lang, BadLangOptionNamesTheChoicesInTheCurrentLanguage) {
  struct Case {
    std::vector<std::string> args;
    const char* wanted;  // in the English error
    const char* value;   // named in every language's
  };
  // The error names the bad value, or the option itself when no value follows it or the value
  // after = is empty.
  const Case cases[] = {
      {{"check", "--lang", "de", "x.ini"}, "unknown language \"de\" for --lang", "de"},
      {{"--lang", "ja_JP"}, "unknown language \"ja_JP\"", "ja_JP"},
      {{"check", "--lang"}, "--lang needs a language", "--lang"},
      {{"--lang=", "check"}, "--lang needs a language", "--lang"},
  };
  for (const Case& c : cases) {
    // Each case runs under both languages, so the error must come out in whichever language was
    // current and leave that language unchanged.
    for (const char* language : {"en", "ja"}) {
      lang::Use(Code(language));
      std::vector<std::string> args = c.args;
      const std::string error = lang::TakeLangOption(args);
      SCOPED_TRACE(language + (": " + error));
      EXPECT_NE(error.find("en (English), ja (日本語)"), std::string::npos);
      EXPECT_NE(error.find(c.value), std::string::npos);
      EXPECT_STREQ(lang::Current().code, language);  // unchanged
      if (language == std::string("en")) {
        EXPECT_NE(error.find(c.wanted), std::string::npos);
      } else {
        // Only the word 言語 is checked in the Japanese error, besides the list of choices and the
        // named value.
        EXPECT_NE(error.find("言語"), std::string::npos);
      }
    }
  }
}

}  // namespace
