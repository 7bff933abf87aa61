#include <dlfcn.h>

#include <thread>

#include "host_os.h"

namespace host {

const char* const kSystem = "posix";
const char* const kModuleEnding = ".so";

void* OpenModule(const std::string& path, std::string& error) {
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) error = dlerror();
  return module;
}

void* FindEntry(void* module, const char* name) { return dlsym(module, name); }

void CloseModule(void* module) { dlclose(module); }

void RunThread(void (*fn)(void*), void* arg) { std::thread(fn, arg).join(); }

}  // namespace host
