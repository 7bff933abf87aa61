// An author's file given new numbers as the page saves it: only the number's
// characters change, a missing key goes after its section's last key line,
// and whatever the file held, the reader then takes exactly the new values.
#include "profile/profile_edit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

// A section or key name as the reader matches it: trimmed, in lower case.
std::string Name(const char* name) {
  std::string s(name);
  // Only the blank ' ' is trimmed, not tabs. A name made only of blanks becomes empty here,
  // because find_first_not_of gives npos and erase(0, npos) removes everything.
  s.erase(0, s.find_first_not_of(' '));
  // On an empty string find_last_not_of gives npos, and npos + 1 wraps to 0, so nothing is erased.
  // "PowerIndex       " ends as "PowerIndex", and " m " as "m".
  s.erase(s.find_last_not_of(' ') + 1);
  // The cast to unsigned char keeps tolower defined for bytes above 127, which would be negative
  // as a plain char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One table row: a label that failure messages print, the file bytes before the edit, the numbers
// written in their order, and the exact bytes expected from Encode afterwards.
struct Case {
  const char* name;
  std::string before;
  std::vector<profile::ProfileInt> entries;
  std::string after;
};

TEST(WriteNumbers, OnlyTheNumbersChangeAndTheReaderTakesThem) {
  const Case cases[] = {
      {"a note after the value stays, and the spacing",
       "[NotchValue]\r\n  PowerIndex   =  51      ; power lamp\r\n",
       {{"NotchValue", "PowerIndex       ", 61}},
       "[NotchValue]\r\n  PowerIndex   =  61      ; power lamp\r\n"},
      {"a note without a blank before it",
       "[N]\r\nDelay=250// ms\r\n",
       {{"N", "Delay", 260}},
       "[N]\r\nDelay=260// ms\r\n"},
      {"a number in another base is written in decimal",
       "[N]\nDelay=0x1F ms\n",
       {{"N", "Delay", 300}},
       "[N]\nDelay=300 ms\n"},
      {"a sign goes with the old number",
       "[N]\nDelay=-250;x\n",
       {{"N", "Delay", 250}},
       "[N]\nDelay=250;x\n"},
      {"digits after a binary number would carry the new one on",
       "[N]\nDelay=0b1012\n",
       {{"N", "Delay", 7}},
       "[N]\nDelay=7 2\n"},
      {"a value with no number reads 0: the number goes before the note",
       "[N]\nDelay=; off\n",
       {{"N", "Delay", 260}},
       "[N]\nDelay=260; off\n"},
      {"a word is kept apart from the number",
       "[N]\nDelay=abc\n",
       {{"N", "Delay", 5}},
       "[N]\nDelay=5 abc\n"},
      {"inside quotes", "[N]\nDelay=\"250\"\n", {{"N", "Delay", 260}}, "[N]\nDelay=\"260\"\n"},
      {"an empty value, and an empty quoted one",
       "[N]\nDelay=\nInterval=''\n",
       {{"N", "Delay", 1}, {"N", "Interval", 2}},
       "[N]\nDelay=1\nInterval='2'\n"},
      {"a key line without '='", "[N]\nDelay\n", {{"N", "Delay", 9}}, "[N]\nDelay=9\n"},
      {"a control character before the number stays",
       "[N]\nDelay=\x01 250 ms\n",
       {{"N", "Delay", 9}},
       "[N]\nDelay=\x01 9 ms\n"},
      {"only the first section of a name and the first line of a key are read",
       "[N]\nDelay=1 a\nDelay=2 b\n[N]\nDelay=3 c\n",
       {{"N", "Delay", 7}},
       "[N]\nDelay=7 a\nDelay=2 b\n[N]\nDelay=3 c\n"},
      {"a missing key after the section's last key line, not after the comment that "
       "introduces the next section",
       "[NotchValue]\r\nPowerIndex=51\r\n\r\n# speedometer relays\r\n[FirstPanelValue]\r\n"
       "InputIndex=1\r\n",
       {{"NotchValue", "PowerSaveDataNumber", 3}},
       "[NotchValue]\r\nPowerIndex=51\r\nPowerSaveDataNumber=3\r\n\r\n# speedometer relays\r\n"
       "[FirstPanelValue]\r\nInputIndex=1\r\n"},
      {"a missing key in a section of comments only goes under its header, with the file's "
       "line end and its key without padding",
       "; mine\n[N]\n; nothing yet\n// really\n",
       {{"N", "Delay            ", 5}},
       "; mine\n[N]\nDelay=5\n; nothing yet\n// really\n"},
      {"keys added in the entries' order, after a value replaced at the same place",
       "[N]\nDelay=",
       {{"N", "A", 1}, {"N", "Delay", 2}, {"N", "B", 3}},
       "[N]\nDelay=2\nA=1\nB=3"},
      {"a missing section at the end, with the file's line end and its keys unpadded, each "
       "section once in the order first named",
       "[N]\nDelay=1 ; kept\n",
       {{"N", "Delay", 1}, {"M", "Interval         ", 5}, {"L", "Delay", 2}, {" m ", "Keep", 3}},
       "[N]\nDelay=1 ; kept\n[M]\nInterval=5\nKeep=3\n[L]\nDelay=2\n"},
      {"a missing section after a last line without its line end, in a CR file",
       "[N]\rDelay=1",
       {{"M", "Interval", 5}},
       "[N]\rDelay=1\r[M]\rInterval=5\r"},
      {"a missing section in an empty file, with CRLF as the module writes",
       "",
       {{"M", "Interval", 5}},
       "[M]\r\nInterval=5\r\n"},
      {"a key named twice takes the later value",
       "[N]\nDelay=1 ; kept\n",
       {{"N", "Delay", 4}, {"n", " delay", 6}},
       "[N]\nDelay=6 ; kept\n"},
      {"a UTF-16 file stays UTF-16, its note kept, a section added in UTF-16",
       Utf16LE(u"[N]\nDelay=1 ; \u30e1\u30e2\n"),
       {{"N", "Delay", 250}, {"M", "Interval", 5}},
       Utf16LE(u"[N]\nDelay=250 ; \u30e1\u30e2\n[M]\nInterval=5\n")},
  };
  // Each row decodes its own text, so no row sees the edits of another.
  for (const Case& c : cases) {
    profile::ProfileText text = profile::Decode(c.before);
    profile::WriteNumbers(text, c.entries);
    // Encode is compared byte for byte, so line ends, notes, padding, the byte order mark and
    // UTF-16 all count.
    EXPECT_EQ(profile::Encode(text), c.after) << c.name;
    // Read back, each key gives the value of the last entry that names it.
    std::vector<profile::ProfileInt> read = c.entries;
    // No row writes this value, so a key that the reader misses cannot match its expected value by
    // chance.
    for (profile::ProfileInt& e : read) e.value = 0x5A5A5A5A;  // a fallback unlike any value
    // The edited text is encoded and decoded again, so the reader sees the bytes a saved file
    // would hold, not the text as it stands in memory.
    profile::ReadInts(profile::Decode(profile::Encode(text)), read);
    // The expected value of entry i is that of the last later entry whose section and key match
    // after Name. For example, with {"N","Delay",4} and {"n"," delay",6}, both entries expect 6.
    for (size_t i = 0; i < read.size(); ++i) {
      int32_t want = c.entries[i].value;
      for (size_t j = i + 1; j < read.size(); ++j) {
        if (Name(c.entries[j].section) == Name(c.entries[i].section) &&
            Name(c.entries[j].key) == Name(c.entries[i].key)) {
          want = c.entries[j].value;
        }
      }
      // The message names the row and the key as the entry spells it, padding included.
      EXPECT_EQ(read[i].value, want) << c.name << ": " << c.entries[i].key;
    }
  }
}

}  // namespace
