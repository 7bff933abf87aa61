// The sixteen entry points the host's ATS plug-in interface calls, exported
// under their plain names with the host's calling convention.
//
// The thread tags ([host], [frame], ...) are those of abi/host_abi.h.
// The host calls one entry point at a time, all on its simulation thread, so
// no entry point takes a lock of its own. None fails, reports, throws or
// logs. None allocates, except that Elapse and Initialize may grow a delay
// queue, and that on POSIX, which has no thread-attach notification, the
// first call from each thread is that thread's attach: it takes the attach
// lock and reads the settings file, or creates (and flushes) a missing one,
// before it does its own work.
#pragma once

#include <cstdint>

#include "abi/host_abi.h"

extern "C" {

// [host] Nothing.
MAROVANE_EXPORT void MAROVANE_CALL Load() noexcept;
// [host] Nothing.
MAROVANE_EXPORT void MAROVANE_CALL Dispose() noexcept;
// [host] The interface version the module speaks: 0x00020000.
MAROVANE_EXPORT int32_t MAROVANE_CALL GetPluginVersion() noexcept;
// [host] Nothing; the module uses no field of the vehicle description.
MAROVANE_EXPORT void MAROVANE_CALL SetVehicleSpec(VehicleSpec vehicle) noexcept;
// [host] Ignores its argument; seeds both notch queues with the last frame
// time and the latched notches (brake first). May allocate.
MAROVANE_EXPORT void MAROVANE_CALL Initialize(int32_t brake) noexcept;
// [frame] One frame: returns the latched handles (reverser 0 while the doors
// are open, constant speed 0) and runs the display channels on `panel`, the
// host's 256 slots. `sound` is not used. May allocate when a channel appends.
MAROVANE_EXPORT HandleCommand MAROVANE_CALL Elapse(VehicleState state, int32_t* panel,
                                                   int32_t* sound) noexcept;
// [host] Latch the handle inputs.
MAROVANE_EXPORT void MAROVANE_CALL SetPower(int32_t notch) noexcept;
MAROVANE_EXPORT void MAROVANE_CALL SetBrake(int32_t notch) noexcept;
MAROVANE_EXPORT void MAROVANE_CALL SetReverser(int32_t position) noexcept;
// [host] Nothing.
MAROVANE_EXPORT void MAROVANE_CALL KeyDown(int32_t key) noexcept;
MAROVANE_EXPORT void MAROVANE_CALL KeyUp(int32_t key) noexcept;
MAROVANE_EXPORT void MAROVANE_CALL HornBlow(int32_t horn) noexcept;
// [host] Latch the doors: the reverser passes only while they are closed.
MAROVANE_EXPORT void MAROVANE_CALL DoorOpen() noexcept;
MAROVANE_EXPORT void MAROVANE_CALL DoorClose() noexcept;
// [host] Nothing.
MAROVANE_EXPORT void MAROVANE_CALL SetSignal(int32_t signal) noexcept;
MAROVANE_EXPORT void MAROVANE_CALL SetBeaconData(BeaconData beacon) noexcept;

}  // extern "C"

inline constexpr int32_t kPluginVersion = 0x00020000;
