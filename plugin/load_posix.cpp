// The load event on POSIX, which has no attach notifications: a load-time
// constructor keeps the module's path and runs the load stage. Thread
// attaches become each thread's first call into the module (EnterModule);
// the loading thread counts as attached. Unlike Windows, a thread that
// existed before the load also reloads on its first call.
#include "platform/platform.h"
#include "plugin/module.h"

namespace {

[[gnu::constructor]] void Loaded() noexcept {
  platform::CaptureModulePath(nullptr);
  // The loading thread's first call: it runs the load stage, not a reload.
  platform::NoteCallingThread(&OnProcessAttach);
}

}  // namespace
