// Windows half of the module's start-up: stage A is this file's static
// initialisation, which the C runtime runs before it calls DllMain for the
// process attach; DllMain then reloads from the file beside the module on
// process attach and on every thread attach.
#include <windows.h>

#include "platform/platform.h"
#include "settings/settings_startup.h"

namespace {

HMODULE g_module = nullptr;

struct LoadStage {
  LoadStage() noexcept { LoadCurrentDirectorySettings(ModuleSettings()); }
};
const LoadStage g_loadStage;

void AttachReload() noexcept {
  char path[MAX_PATH];  // 260 characters, the terminating zero included
  const DWORD length = GetModuleFileNameA(g_module, path, MAX_PATH);
  // A path that fills the buffer may have been cut short: read nothing then.
  const bool whole = length > 0 && length < MAX_PATH;
  ReloadBesideModule(ModuleSettings(), whole ? path : nullptr);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      g_module = instance;
      AttachReload();
      break;
    case DLL_THREAD_ATTACH:
      AttachReload();
      break;
    default:
      break;
  }
  return TRUE;
}

namespace platform {

// The loader reports thread attaches itself.
void NoteCallingThread() noexcept {}

}  // namespace platform
