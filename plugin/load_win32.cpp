// The load and thread-attach events on Windows: DllMain, which the C runtime
// calls after the module's static initialisation. It keeps the module's path
// and runs the load stage on process attach, a reload on every thread
// attach, and nothing on either detach; it always reports success.
#include <cstdint>

#include "abi/host_abi.h"
#include "platform/platform.h"
#include "plugin/module.h"

namespace {

// The loader's reasons, as Windows numbers them.
constexpr unsigned long kProcessAttach = 1;
constexpr unsigned long kThreadAttach = 2;

}  // namespace

// BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID), in plain types.
extern "C" int MAROVANE_CALL DllMain(void* instance, unsigned long reason, void*) noexcept {
  if (reason == kProcessAttach) {
    platform::CaptureModulePath(instance);
    OnProcessAttach();
  } else if (reason == kThreadAttach) {
    OnThreadAttach();
  }
  return 1;
}
