/*
 * Defines the host's entry points as thin forwarders into the one loaded module. Each first calls
 * EnterModule, so a thread's first call can attach and reload the settings before the call's own
 * work. After that, each does nothing, latches a handle or door input, seeds the notch queues, or
 * runs one frame.
 */
#include "plugin/entry_points.h"

#include "plugin/frame_driver.h"
#include "plugin/module.h"

namespace {

// The module's state, for the entry points that latch and seed.
ModuleState& State() noexcept { return TheModule().state; }

}  // namespace

extern "C" {

void MAROVANE_CALL Load() noexcept { EnterModule(); }
void MAROVANE_CALL Dispose() noexcept { EnterModule(); }

int32_t MAROVANE_CALL GetPluginVersion() noexcept {
  EnterModule();
  return kPluginVersion;
}

void MAROVANE_CALL SetVehicleSpec(VehicleSpec) noexcept { EnterModule(); }

void MAROVANE_CALL Initialize(int32_t) noexcept {
  EnterModule();
  // The seed time is the latch's lastFrameTime, which is the time of the latest Elapse, or 0 if no
  // frame has run yet.
  SeedFromLatch(State());
}

HandleCommand MAROVANE_CALL Elapse(VehicleState state, int32_t* panel, int32_t*) noexcept {
  EnterModule();
  LoadedModule& module = TheModule();
  // Brings the frame's own settings record up to date with the published one before the frame
  // runs. A reload published by an attach then applies from this frame on.
  module.published.Refresh(module.settings, module.seen);
  return RunFrame(module.state, module.settings, state.Time, panel);
}

void MAROVANE_CALL SetPower(int32_t notch) noexcept {
  EnterModule();
  State().latch.power = notch;
}

void MAROVANE_CALL SetBrake(int32_t notch) noexcept {
  EnterModule();
  State().latch.brake = notch;
}

void MAROVANE_CALL SetReverser(int32_t position) noexcept {
  EnterModule();
  State().latch.reverser = position;
}

void MAROVANE_CALL KeyDown(int32_t) noexcept { EnterModule(); }
void MAROVANE_CALL KeyUp(int32_t) noexcept { EnterModule(); }
void MAROVANE_CALL HornBlow(int32_t) noexcept { EnterModule(); }

void MAROVANE_CALL DoorOpen() noexcept {
  EnterModule();
  // Only the latch changes here; RunFrame sends reverser 0 from the next frame until DoorClose.
  State().latch.doorsClosed = false;
}

void MAROVANE_CALL DoorClose() noexcept {
  EnterModule();
  State().latch.doorsClosed = true;
}

void MAROVANE_CALL SetSignal(int32_t) noexcept { EnterModule(); }
void MAROVANE_CALL SetBeaconData(BeaconData) noexcept { EnterModule(); }

}  // extern "C"
