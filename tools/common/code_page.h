// Text saved in a code page (Windows' numbers: 932 Japanese Shift-JIS, 1252
// Western, 936 Simplified Chinese, 65001 UTF-8...), turned into the
// characters the author typed, for the tools' messages. The system decodes
// it: MultiByteToWideChar on Windows (code_page_win32.cpp), iconv elsewhere
// (code_page_posix.cpp); the build picks the half. Any thread; allocates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

// The characters `bytes` hold in `codePage`, as UTF-16; nothing when the
// bytes are not text in that code page (a lead byte without its trail, a
// byte the page leaves undefined) or the system cannot decode the page.
std::optional<std::u16string> FromCodePage(std::string_view bytes, uint32_t codePage);

// Whether this system can decode text in `codePage`.
bool CanDecode(uint32_t codePage);

// The code page an 8-bit settings file is most likely in, when its author
// names none: on Windows the ANSI code page, in which the profile functions
// read it. Elsewhere, where files are UTF-8 but Windows authors' are not,
// the ANSI code page Windows has for the language of the locale (LC_ALL,
// LC_CTYPE, LANG) where that is a double-byte one, whose text fails to
// decode rather than decoding wrong (932 for Japanese, 936 and 950 for
// Chinese, 949 for Korean); else 0, none.
uint32_t SystemCodePage();

}  // namespace tools
