// UTF-8 and UTF-16, both ways, for paths and for text shown to authors.
// Windows names are sequences of 16-bit units that need not be valid UTF-16
// (a lone surrogate is a legal file name), so the 8-bit side is WTF-8: UTF-8
// that also carries lone surrogates, and turns back into the very units it
// came from. Pure functions, the same on every system, any thread; they
// allocate.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utf {

// Every unit as UTF-8, a lone surrogate as its own three-byte sequence.
std::string ToUtf8(std::u16string_view units);

// The units the text encodes, or nothing when it is not WTF-8 (a stray
// continuation byte, an overlong or cut-short sequence, a code point beyond
// U+10FFFF, a surrogate pair written as two three-byte sequences rather than
// the one four-byte sequence): a path that is not well formed names no file,
// and no file has two spellings.
std::optional<std::u16string> ToUtf16(std::string_view text);

// How many bytes a UTF-8 sequence with this lead byte takes, 1 to 4; 0 for a
// byte that starts none (a continuation byte, or one no sequence may begin
// with). Does not allocate.
inline size_t SequenceLength(unsigned char lead) {
  return lead < 0x80                   ? 1
         : lead >= 0xC2 && lead < 0xE0 ? 2
         : lead >= 0xE0 && lead < 0xF0 ? 3
         : lead >= 0xF0 && lead < 0xF5 ? 4
                                       : 0;
}

}  // namespace utf
