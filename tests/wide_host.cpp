// A host as small as it gets, for trying the Windows module in any folder:
// it loads the module by its UTF-16 name (LoadLibraryW), so a folder the ANSI
// code page cannot spell is the folder loaded from, then runs one frame and
// prints the slots the module wrote.
//   wide_host MODULE [THREADS]
// With the settings PowerIndex=S, Delay=0, Interval=0 the frame writes the
// power notch (3) into slot S, so "slot S = 3" says which file was read;
// THREADS more threads attach (and reload) before the frame.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "abi/host_abi.h"

namespace {

DWORD WINAPI Nothing(LPVOID) { return 0; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wide_host MODULE [THREADS]\n");
    return 2;
  }
  const HMODULE module = LoadLibraryW(argv[1]);
  if (module == nullptr) {
    std::fprintf(stderr, "wide_host: LoadLibraryW failed with error %lu\n", GetLastError());
    return 2;
  }
  using SetPowerFn = void(MAROVANE_CALL*)(int32_t);
  using ElapseFn = HandleCommand(MAROVANE_CALL*)(VehicleState, int32_t*, int32_t*);
  const auto setPower =
      reinterpret_cast<SetPowerFn>(reinterpret_cast<void*>(GetProcAddress(module, "SetPower")));
  const auto elapse =
      reinterpret_cast<ElapseFn>(reinterpret_cast<void*>(GetProcAddress(module, "Elapse")));
  if (setPower == nullptr || elapse == nullptr) {
    std::fprintf(stderr, "wide_host: the module lacks SetPower or Elapse\n");
    return 2;
  }
  const int threads = argc > 2 ? _wtoi(argv[2]) : 0;
  for (int i = 0; i < threads; ++i) {
    const HANDLE thread = CreateThread(nullptr, 0, Nothing, nullptr, 0, nullptr);
    if (thread != nullptr) {
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
  }
  int32_t panel[256];
  int32_t sound[256] = {};
  for (int32_t& slot : panel) slot = -1;
  setPower(3);
  VehicleState state{};
  state.Time = 0;
  elapse(state, panel, sound);
  bool any = false;
  for (int slot = 0; slot < 256; ++slot) {
    if (panel[slot] != -1) {
      std::printf("slot %d = %d\n", slot, static_cast<int>(panel[slot]));
      any = true;
    }
  }
  if (!any) std::printf("no slot written\n");
  FreeLibrary(module);
  return 0;
}
