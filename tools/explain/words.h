// Small pieces of the words the tools show authors: times in seconds, a
// file's text as the characters it holds, a section's name in brackets.
// Pure; they allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/profile_file.h"

namespace explain {

// Milliseconds as seconds, without trailing zeros: 1500 -> "1.5", 2000 -> "2".
std::string Seconds(int64_t ms);

// Text of a file as an author can read it in a message: the characters it
// holds in UTF-8 (an 8-bit file's bytes as UTF-8 where they are that, else
// each byte by its number, <0xF5>), with control and invisible characters
// (a no-break space, say) by their number, <U+00A0>; at most `most`
// characters, then "...".
std::string Shown(std::u16string_view units, profile::Encoding encoding, size_t most = 60);

// "[name]".
std::string Bracketed(std::string_view section);

}  // namespace explain
