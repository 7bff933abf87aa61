// POSIX half of the module's start-up. POSIX has no attach notifications, so:
// - process attach is this file's load-time constructor, which runs stage A
//   (the current-directory file) and then the attach reload, in that order
//   because both are in this one object;
// - thread attach becomes the first call into the module from a thread not
//   seen before: that call runs the attach reload before anything else. The
//   thread that loaded the module counts as seen. (Unlike Windows, a thread
//   that existed before the load also reloads on its first call.)
#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/platform.h"
#include "settings/settings_startup.h"

namespace {

// Windows serialises attach notifications under the loader lock; here two
// new threads could call in at once.
std::mutex g_attachMutex;
thread_local bool t_seen = false;

// The module's own file, found from one of its own symbols. A relative name
// (a module opened by a relative path) is made absolute.
bool OwnModulePath(std::string& out) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnModulePath), &info) == 0 || info.dli_fname == nullptr) {
    return false;
  }
  out = info.dli_fname;
  if (out.empty()) return false;
  if (out.front() != '/') {
    char* absolute = realpath(out.c_str(), nullptr);
    if (absolute == nullptr) return false;
    out = absolute;
    std::free(absolute);
  }
  return true;
}

void AttachReload() noexcept {
  try {
    std::string path;
    const bool known = OwnModulePath(path);
    const std::lock_guard<std::mutex> lock(g_attachMutex);
    ReloadBesideModule(ModuleSettings(), known ? path.c_str() : nullptr);
  } catch (...) {
    // Out of memory or no lock: this attach keeps the values held.
  }
}

struct ProcessAttach {
  ProcessAttach() noexcept {
    LoadCurrentDirectorySettings(ModuleSettings());
    t_seen = true;
    AttachReload();
  }
};
const ProcessAttach g_processAttach;

}  // namespace

namespace platform {

void NoteCallingThread() noexcept {
  if (t_seen) return;
  t_seen = true;
  AttachReload();
}

}  // namespace platform
