// Windows half: the kernel32 profile, file-search and module functions, as
// they are. The loader itself reports thread attaches, to DllMain.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace {

// The module's own path, as GetModuleFileNameA gives it at load: up to 259
// characters and the terminating zero; empty when unknown. Set once,
// read-only after.
char g_modulePath[MAX_PATH];

}  // namespace

namespace platform {

void ProfileReadInts(const char* path, std::span<ProfileInt> entries) noexcept {
  for (ProfileInt& e : entries) {
    e.value = static_cast<int32_t>(GetPrivateProfileIntA(e.section, e.key, e.value, path));
  }
}

bool ProfileCreate(const char* path, std::span<const ProfileString> entries) noexcept {
  // The new file is written by the profile functions under a name of its own
  // in the same folder (GetTempFileNameA makes it, empty), then moved to
  // `path` without MOVEFILE_REPLACE_EXISTING: the move fails when anything is
  // at `path` by then.
  char folder[MAX_PATH];
  const char* name = std::strrchr(path, '\\');
  if (const char* slash = std::strrchr(path, '/'); slash != nullptr && slash > name) name = slash;
  const size_t length = name == nullptr ? 0 : static_cast<size_t>(name - path);
  if (length >= MAX_PATH) return false;
  std::memcpy(folder, path, length);
  folder[length] = '\0';
  if (length == 0) std::strcpy(folder, ".");

  char temporary[MAX_PATH];
  if (GetTempFileNameA(folder, "mrv", 0, temporary) == 0) return false;
  bool written = true;
  for (const ProfileString& e : entries) {
    written = WritePrivateProfileStringA(e.section, e.key, e.value, temporary) && written;
  }
  const bool placed = written && MoveFileExA(temporary, path, MOVEFILE_WRITE_THROUGH);
  if (!placed) DeleteFileA(temporary);
  return placed;
}

bool PathExists(const char* path) noexcept {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

void CaptureModulePath(void* module) noexcept {
  const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), g_modulePath, MAX_PATH);
  // A path that fills the buffer may have been cut short: keep none then.
  if (length == 0 || length >= MAX_PATH) g_modulePath[0] = '\0';
}

const char* ModulePath() noexcept { return g_modulePath[0] != '\0' ? g_modulePath : nullptr; }

void NoteCallingThread(void (*)() noexcept) noexcept {}

}  // namespace platform
