/*
 * Implements the host interface on POSIX systems with dlopen, std::filesystem, kill and
 * std::thread.
 */
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "host_os.h"

namespace host {

const char* const kSystem = "posix";
const char* const kModuleEnding = ".so";

void* OpenModule(const std::string& path, std::string& error) {
  // RTLD_NOW resolves every symbol at load time, so a module with an unresolved symbol fails here
  // rather than on first call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) error = dlerror();
  return module;
}

void* FindEntry(void* module, const char* name) { return dlsym(module, name); }

void CloseModule(void* module) { dlclose(module); }

void RemoveTree(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::span<const int> StopSignals() {
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
  return kSignals;
}

int ProcessId() { return static_cast<int>(getpid()); }

// Signal 0 only checks the target. EPERM means the process exists under another user, so it counts
// as alive.
bool ProcessAlive(int id) { return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM; }

void RunThread(void (*fn)(void*), void* arg) { std::thread(fn, arg).join(); }

}  // namespace host
