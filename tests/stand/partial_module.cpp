// A module that lacks most entry points, for the stand to refuse.
#include "abi/host_abi.h"

extern "C" {
MAROVANE_EXPORT void MAROVANE_CALL Load() {}
MAROVANE_EXPORT int MAROVANE_CALL GetPluginVersion() { return 0x00020000; }
}
