// Small pieces of the words the tools show authors: times in seconds, a
// file's text as the characters it holds, a section's name in brackets.
// Pure; they allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/profile_file.h"
#include "tools/explain/settings_check.h"

namespace explain {

// Milliseconds as seconds, without trailing zeros: 1500 -> "1.5", 2000 -> "2".
std::string Seconds(int64_t ms);

// The characters a stretch of a file's code units holds: a UTF-16 file's
// units as they are; an 8-bit file's bytes as UTF-8 where they all are that,
// else through `decode` where it can, else as UTF-8 where a sequence is,
// with each other byte kept as a lone surrogate, U+DC00 plus the byte.
std::u16string Characters(std::u16string_view units, profile::Encoding encoding,
                          const ByteDecoder& decode);

// Characters as an author can read them in a message, in UTF-8: control and
// invisible characters (a no-break space, say) by their number, <U+00A0>, a
// byte kept by Characters by its own, <0xF5>; at most `most` characters,
// then "...".
std::string Shown(std::u16string_view characters, size_t most = 60);

// Whether Shown would show a byte by its number.
bool HoldsBytes(std::u16string_view characters);

// "[name]".
std::string Bracketed(std::string_view section);

}  // namespace explain
