// Paths cross from the Windows half to the logic as WTF-8 and back: every
// sequence of UTF-16 units must come back as it went, and a text that is not
// WTF-8 must name nothing rather than a look-alike.
#include "text/utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, UnitsComeBackAsTheyWent) {
  const std::u16string cases[] = {
      u"",
      u"C:\\Sim\\Marovane.dll",
      u"Z:\\Szőlő\\Łódź\\列車\\表示",       // two- and three-byte characters
      u"\\\\?\\Z:\\train.\\M.dll",          // a literal name
      u"\U0001F682 \U00010000 \U0010FFFF",  // characters beyond the 16-bit range
      std::u16string(1, u'\xD800'),         // lone high surrogate
      std::u16string(u"a\xDC00z"),          // lone low surrogate
      std::u16string(u"\xDBFF\xD800"),      // two highs in a row
      std::u16string(u"\xDC00\xD800"),      // a low, then a high: no pair
  };
  for (const std::u16string& units : cases) {
    const std::optional<std::u16string> back = utf::ToUtf16(utf::ToUtf8(units));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, units);
  }
}

TEST(Utf, EncodesAsUtf8) {
  EXPECT_EQ(utf::ToUtf8(u"Szőlő"), "Sz\xC5\x91l\xC5\x91");
  EXPECT_EQ(utf::ToUtf8(u"\U0001F682"), "\xF0\x9F\x9A\x82");
  EXPECT_EQ(utf::ToUtf8(std::u16string(1, u'\xD800')), "\xED\xA0\x80");
}

TEST(Utf, TextThatIsNotWtf8NamesNothing) {
  const char* cases[] = {
      "\x80",              // stray continuation byte
      "Sz\xC5",            // cut short
      "\xC0\xAF",          // overlong '/'
      "\xE0\x80\xAF",      // overlong, three bytes
      "\xF0\x80\x80\xAF",  // overlong, four bytes
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xE5\x88",          // a CJK character cut short
      "Sz\xF5\x80\x80\x80",
      // U+10000 as a surrogate pair written as two three-byte sequences: the
      // units it would give are those of "\xF0\x90\x80\x80", so a path in
      // this spelling would name that file under a second name.
      "\xED\xA0\x80\xED\xB0\x80",
      "a\xED\xAF\xBF\xED\xBF\xBFz",  // U+10FFFF, the same way, between letters
  };
  for (const char* text : cases) EXPECT_FALSE(utf::ToUtf16(text).has_value()) << text;
}

}  // namespace
