#include "plugin/entry_points.h"

#include "platform/platform.h"
#include "plugin/frame_driver.h"
#include "settings/settings_startup.h"

namespace {

ModuleState g_state = [] {
  ModuleState s;
  InitModuleState(s);
  return s;
}();

// Every call first lets the platform notice a thread it has not seen (the
// POSIX stand-in for the loader's thread-attach reload).
void Enter() noexcept { platform::NoteCallingThread(); }

}  // namespace

ModuleState& LoadedModuleState() noexcept { return g_state; }

extern "C" {

void MAROVANE_CALL Load() noexcept { Enter(); }
void MAROVANE_CALL Dispose() noexcept { Enter(); }

int32_t MAROVANE_CALL GetPluginVersion() noexcept {
  Enter();
  return kPluginVersion;
}

void MAROVANE_CALL SetVehicleSpec(VehicleSpec) noexcept { Enter(); }

void MAROVANE_CALL Initialize(int32_t) noexcept {
  Enter();
  SeedFromLatch(g_state);
}

HandleCommand MAROVANE_CALL Elapse(VehicleState state, int32_t* panel, int32_t*) noexcept {
  Enter();
  return RunFrame(g_state, ModuleSettings(), state.Time, panel);
}

void MAROVANE_CALL SetPower(int32_t notch) noexcept {
  Enter();
  g_state.latch.power = notch;
}

void MAROVANE_CALL SetBrake(int32_t notch) noexcept {
  Enter();
  g_state.latch.brake = notch;
}

void MAROVANE_CALL SetReverser(int32_t position) noexcept {
  Enter();
  g_state.latch.reverser = position;
}

void MAROVANE_CALL KeyDown(int32_t) noexcept { Enter(); }
void MAROVANE_CALL KeyUp(int32_t) noexcept { Enter(); }
void MAROVANE_CALL HornBlow(int32_t) noexcept { Enter(); }

void MAROVANE_CALL DoorOpen() noexcept {
  Enter();
  g_state.latch.doorsClosed = false;
}

void MAROVANE_CALL DoorClose() noexcept {
  Enter();
  g_state.latch.doorsClosed = true;
}

void MAROVANE_CALL SetSignal(int32_t) noexcept { Enter(); }
void MAROVANE_CALL SetBeaconData(BeaconData) noexcept { Enter(); }

}  // extern "C"
