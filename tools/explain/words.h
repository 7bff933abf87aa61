// Small pieces of the words the tools show authors, in one place: times in
// seconds, a file's text as the characters it holds, and the frame period
// the tools take for a simulator's frames. Pure; they allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/profile_file.h"

namespace explain {

// The frame period the tools draw and advise with, ms: a simulator running
// at about 60 frames a second.
inline constexpr int32_t kFramePeriod = 16;

// A settings file is a few hundred bytes. Past this many, the tools take a
// file for something else: the stand's "expect file", the system's own
// reading beside the check, and the preview page read no larger one.
inline constexpr size_t kLargestSettingsFile = 1 << 20;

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
