/*
 * Implements the host interface on Windows. Modules load by UTF-16 name, and folders are removed
 * through literal "\\?\" paths by recursive FindFirstFileW walks that never enter directory
 * reparse points. Liveness is tested with a zero-timeout wait on the process handle, and RunThread
 * blocks on a thread created with CreateThread.
 */
#include <windows.h>

#include <csignal>
#include <optional>
#include <string>

#include "host_os.h"
#include "text/utf.h"
#include "tools/common/wide_path.h"
#include "tools/lang/lang.h"

namespace host {

const char* const kSystem = "windows";
const char* const kModuleEnding = ".dll";

void* OpenModule(const std::string& path, std::string& error) {
  // By its UTF-16 name, so that a folder the code page cannot spell is the
  // folder loaded from.
  const std::optional<std::u16string> name = utf::ToUtf16(path);
  if (!name) {
    error = lang::Say("file.path_not_utf8");
    return nullptr;
  }
  // Copies the UTF-16 code units into a wstring, whose wchar_t is 16 bits on Windows.
  const std::wstring wide(name->begin(), name->end());
  HMODULE module = LoadLibraryW(wide.c_str());
  if (module == nullptr) {
    error = lang::Say("stand.module.load_failed",
                      {{"code", static_cast<unsigned long>(GetLastError())}});
  }
  return reinterpret_cast<void*>(module);
}

void* FindEntry(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

namespace {

// Removes `folder` (a literal "\\?\" name) and what it holds.
void RemoveLiteralTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  // The "\*" pattern lists every entry of the folder, including "." and "..", which the loop
  // skips.
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      // A directory that is a reparse point is removed as an entry with RemoveDirectoryW and never
      // recursed into, so what it points to stays.
      const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link) {
        RemoveLiteralTree(path);
      } else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveDirectoryW(path.c_str());
      } else {
        // Clears attributes such as read-only first, because DeleteFileW fails on a read-only
        // file.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  // The folder itself goes last, once its contents are gone. If anything in it stayed, this
  // removal fails silently.
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

void RemoveTree(const std::string& folder) {
  const std::wstring literal = tools::LiteralPath(folder);
  if (!literal.empty()) RemoveLiteralTree(literal);
}

std::span<const int> StopSignals() {
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGBREAK};
  return kSignals;
}

int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

bool ProcessAlive(int id) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  // Access denied means a process of that id exists but cannot be opened, so it counts as alive;
  // any other failure counts as not running.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  // A zero-timeout wait returns WAIT_TIMEOUT only while the process has not ended.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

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
  // call lives on this stack frame. ThreadMain may use it because this function waits for the
  // thread to end before returning.
  ThreadCall call{fn, arg};
  HANDLE thread = CreateThread(nullptr, 0, ThreadMain, &call, 0, nullptr);
  // If the thread cannot be created, fn never runs and nothing reports it.
  if (thread == nullptr) return;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

}  // namespace host
