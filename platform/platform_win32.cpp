// Windows half: the kernel32 profile and file-search functions, as they are,
// one key per call in entry order.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

void ProfileReadInts(const char* path, std::span<ProfileInt> entries) noexcept {
  for (ProfileInt& e : entries) {
    e.value = static_cast<int32_t>(GetPrivateProfileIntA(e.section, e.key, e.value, path));
  }
}

void ProfileWriteStrings(const char* path, std::span<const ProfileString> entries) noexcept {
  for (const ProfileString& e : entries) WritePrivateProfileStringA(e.section, e.key, e.value, path);
}

bool PathExists(const char* path) noexcept {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace platform
