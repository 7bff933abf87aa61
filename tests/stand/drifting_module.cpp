// A module that runs the module's own frames on settings of its own, the
// keep-count example's (examples/keep-count/Marovane.ini) whatever file lies
// beside it, and from 8 s of clock time on writes one more into slot 101
// than they do: to the stand, a module of another version, whose
// step-backs it must mark up to 8 s and not after.
#include "abi/host_abi.h"
#include "plugin/frame_driver.h"

namespace {

ModuleState& State() {
  static ModuleState state = [] {
    ModuleState s;
    InitModuleState(s);
    return s;
  }();
  return state;
}

PluginSettings KeepCountExample() {
  PluginSettings s;
  s.first = PanelValue{1, 101, 4, 750, 150};
  s.second = PanelValue{1, 102, 5, 750, 150};
  return s;
}

}  // namespace

extern "C" {
MAROVANE_EXPORT void MAROVANE_CALL Load() {}
MAROVANE_EXPORT void MAROVANE_CALL Dispose() {}
MAROVANE_EXPORT int32_t MAROVANE_CALL GetPluginVersion() { return 0x00020000; }
MAROVANE_EXPORT void MAROVANE_CALL SetVehicleSpec(VehicleSpec) {}
MAROVANE_EXPORT void MAROVANE_CALL Initialize(int32_t) { SeedFromLatch(State()); }
MAROVANE_EXPORT HandleCommand MAROVANE_CALL Elapse(VehicleState state, int32_t* panel, int32_t*) {
  static const PluginSettings settings = KeepCountExample();
  const HandleCommand command = RunFrame(State(), settings, state.Time, panel);
  if (state.Time >= 8000) ++panel[101];
  return command;
}
MAROVANE_EXPORT void MAROVANE_CALL SetPower(int32_t notch) { State().latch.power = notch; }
MAROVANE_EXPORT void MAROVANE_CALL SetBrake(int32_t notch) { State().latch.brake = notch; }
MAROVANE_EXPORT void MAROVANE_CALL SetReverser(int32_t position) {
  State().latch.reverser = position;
}
MAROVANE_EXPORT void MAROVANE_CALL KeyDown(int32_t) {}
MAROVANE_EXPORT void MAROVANE_CALL KeyUp(int32_t) {}
MAROVANE_EXPORT void MAROVANE_CALL HornBlow(int32_t) {}
MAROVANE_EXPORT void MAROVANE_CALL DoorOpen() { State().latch.doorsClosed = false; }
MAROVANE_EXPORT void MAROVANE_CALL DoorClose() { State().latch.doorsClosed = true; }
MAROVANE_EXPORT void MAROVANE_CALL SetSignal(int32_t) {}
MAROVANE_EXPORT void MAROVANE_CALL SetBeaconData(BeaconData) {}
}
