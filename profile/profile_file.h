// Profile (INI) files, read and written the way the Windows profile
// functions do, so that a file typed by hand on Windows reads the same on
// every build:
// - lines end at any run of CR and LF; each line is trimmed of blanks (space,
//   tab, CR, LF, VT, FF, ^Z); blank lines are ignored;
// - "[name]" starts a section (text after the last ']' is ignored); a '['
//   line without ']' is an ordinary line; lines before the first header
//   belong to no section;
// - sections and keys match case-insensitively after trimming, and only the
//   first section of a name is searched; a key line splits at its first '=',
//   and the first line of the section with the key's name wins;
// - there is no comment syntax: ';' and '#' lines are keys that never match;
// - a UTF-8 byte-order mark is skipped; a file opening with a UTF-16 mark is
//   UTF-16 in that byte order.
// Writing keeps every byte it does not change: a value is replaced in place,
// a new key goes after the last line of its section, a new section at the
// end; new lines end in CRLF. Decoding and encoding an unchanged text gives
// back the very bytes it came from.
//
// Pure functions over text in memory, the same on every system. The POSIX
// half of the platform reads and creates the module's settings file with
// them ([attach]); the Windows half checks with them a file it created
// ([attach]); the preview page reads, creates and saves files with them; the
// settings check reads authors' files line by line with the reader of
// line_reader.h, built on the same scanning. They allocate. A read or write
// pass goes over the text once, comparing each line with every key of the
// pass (and each key with the keys before it, to group them by section): a
// pass of n keys costs n comparisons a line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// One key of a pass over a profile file. Reads fill in `value`; creation
// makes the key hold `value` as text.
struct ProfileInt {
  const char* section;
  const char* key;
  int32_t value;
};
struct ProfileString {
  const char* section;
  const char* key;
  const char* value;
};

enum class Encoding { Bytes, Utf16LE, Utf16BE };

// A file's text as code units: bytes for 8-bit files, UTF-16 units for UTF-16
// files. `bodyStart` skips the byte-order mark, which stays in `units`; an odd
// last byte of a UTF-16 file is kept aside in `oddByte`.
struct ProfileText {
  Encoding encoding = Encoding::Bytes;
  std::u16string units;
  size_t bodyStart = 0;
  std::string oddByte;
};

ProfileText Decode(std::string_view bytes);
std::string Encode(const ProfileText& text);

// One key to look up: `found` and `value` are the answer. The value is
// trimmed and has one pair of matching quotes removed; a line without '='
// gives an empty value.
struct Lookup {
  std::string_view section;
  std::string_view key;
  bool found = false;
  std::u16string value;
};

// Whether a name of the file (a section or key name as a ProfileLine gives
// it) is the name asked for, as the reader matches them: without regard to
// ASCII case, or to blanks around `asked`.
bool SameName(std::u16string_view name, std::string_view asked);

// Answers every lookup in one pass over the text.
void FindValues(const ProfileText& text, std::span<Lookup> lookups);

// How the profile functions read a value as an integer: optional leading
// spaces and control characters, at most one sign, a lower-case 0x / 0o / 0b
// prefix for base 16 / 8 / 2, else decimal; digits wrap into 32 bits; the
// first other character ends the number; no digits gives 0, an empty value
// gives `fallback`.
int32_t ParseInt(std::u16string_view value, int32_t fallback);

// The same reading, with what it met on the way.
struct IntReading {
  int32_t value = 0;     // what the value reads as (0 for an empty one)
  bool empty = false;    // no text at all: the value held stays
  bool digits = false;   // at least one digit was read
  bool wrapped = false;  // the number written lies outside the 32-bit range
  size_t end = 0;        // where reading stopped: the rest is ignored
};
IntReading ReadInt(std::u16string_view value);

// The two passes of the profile functions over a text in memory: each
// entry's value becomes the integer under its key (kept when there is none),
// and each entry's key is made to hold its text, in entry order.
void ReadInts(const ProfileText& text, std::span<profile::ProfileInt> entries);
void WriteStrings(ProfileText& text, std::span<const profile::ProfileString> entries);

// The bytes of a new file whose keys hold the entries' texts: a write pass
// over nothing, as a file is created.
std::string NewFile(std::span<const profile::ProfileString> entries);

}  // namespace profile
