// Windows only: a UTF-8 path as the literal wide name the W functions take
// at any length ("\\?\C:\...", "\\?\UNC\server\share\..."), made absolute
// against the current folder and rid of "." and ".." first, as such a name
// is taken as it is. Empty when the path is not UTF-8 (WTF-8). Allocates.
#pragma once

#include <string>

namespace tools {

std::wstring LiteralPath(const std::string& utf8);

// The system's words for an error code of GetLastError, in UTF-8, without
// the line end they come with.
std::string SystemWords(unsigned long error);

}  // namespace tools
