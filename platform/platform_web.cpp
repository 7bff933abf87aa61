// The browser's half, for the preview page: a page has no files and no
// loader, so nothing is ever read, created or found here and no thread
// attaches. The page hands the module's own reader and writer the bytes of
// a settings file instead (profile/profile_file.h).
#include "platform/platform.h"

namespace platform {

void ProfileReadInts(const char*, std::span<ProfileInt>) noexcept {}
bool ProfileCreate(const char*, std::span<const ProfileString>) noexcept { return false; }
void RemoveLeftovers(const char*, std::span<const ProfileString>) noexcept {}
bool PathExists(const char*) noexcept { return false; }
void CaptureModulePath(void*) noexcept {}
const char* ModulePath() noexcept { return nullptr; }
void NoteCallingThread(void (*)() noexcept) noexcept {}

}  // namespace platform
