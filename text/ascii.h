// ASCII case and blanks, the one way every part of the system folds and
// trims names: as the Windows profile functions do, which match names
// without regard to ASCII case and trim blanks (space, tab, CR, LF, VT, FF
// and ^Z) from both ends. Other characters stay as they are. Pure, any
// thread; does not allocate.
#pragma once

#include <string_view>

namespace ascii {

// Both tests answer most characters with their first comparison: the
// profile reader makes them for every character of a file.
inline bool IsBlank(char16_t c) {
  return c <= u' ' && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' ||
                       c == u'\f' || c == 0x1A);
}

// An ASCII capital in lower case; any other unit (or byte, widened) as it is.
inline char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }
inline char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && IsBlank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Whether two names are the same without regard to ASCII case.
inline bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace ascii
