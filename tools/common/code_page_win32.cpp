// Code pages on Windows: the system's own tables, as the profile functions
// use them.
#include <windows.h>

#include "tools/common/code_page.h"

namespace tools {

std::optional<std::u16string> FromCodePage(std::string_view bytes, uint32_t codePage) {
  if (bytes.empty()) return std::u16string();
  if (bytes.size() > 0x7FFFFFFF || !IsValidCodePage(codePage)) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  // Some pages (the ISO-2022 ones, say) refuse the flag that makes an
  // undefined byte a failure: they decode without it.
  DWORD flags = MB_ERR_INVALID_CHARS;
  int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  if (length == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  }
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  if (MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length) != length) {
    return std::nullopt;
  }
  return std::u16string(wide.begin(), wide.end());
}

bool CanDecode(uint32_t codePage) { return IsValidCodePage(codePage) != 0; }

uint32_t SystemCodePage() { return GetACP(); }

}  // namespace tools
