#include <windows.h>

#include "host_os.h"

namespace host {

const char* const kSystem = "windows";
const char* const kModuleEnding = ".dll";

void* OpenModule(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(module);
}

void* FindEntry(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

namespace {
struct ThreadCall {
  void (*fn)(void*);
  void* arg;
};
DWORD WINAPI ThreadMain(LPVOID p) {
  const ThreadCall* call = static_cast<const ThreadCall*>(p);
  call->fn(call->arg);
  return 0;
}
}  // namespace

void RunThread(void (*fn)(void*), void* arg) {
  ThreadCall call{fn, arg};
  HANDLE thread = CreateThread(nullptr, 0, ThreadMain, &call, 0, nullptr);
  if (thread == nullptr) return;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

}  // namespace host
