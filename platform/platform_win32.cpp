// Windows half: the kernel32 profile and file-search functions, as they are.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

int32_t ProfileReadInt(const char* section, const char* key, int32_t fallback,
                       const char* path) noexcept {
  return static_cast<int32_t>(GetPrivateProfileIntA(section, key, fallback, path));
}

void ProfileWriteString(const char* section, const char* key, const char* value,
                        const char* path) noexcept {
  WritePrivateProfileStringA(section, key, value, path);
}

bool PathExists(const char* path) noexcept {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace platform
