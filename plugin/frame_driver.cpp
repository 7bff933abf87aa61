#include "plugin/frame_driver.h"

void InitModuleState(ModuleState& state) noexcept {
  state.latch = HandleLatch{};
  InitNotchChannels(state.notches);
  InitRelayChannel(state.firstRelay);
  InitRelayChannel(state.secondRelay);
}

// A frame is a handful of small steps; built as one, with only the rare paths
// (a snapshot, a queue that grows, a clock set back) left out of line.
[[gnu::flatten]] HandleCommand RunFrame(ModuleState& state, const PluginSettings& settings,
                                        int32_t now, int32_t* panel) noexcept {
  HandleLatch& latch = state.latch;
  const HandleCommand command{latch.brake, latch.power, latch.doorsClosed ? latch.reverser : 0, 0};
  latch.lastFrameTime = now;

  RunNotchChannels(state.notches, settings.notch, now, latch.power, latch.brake, panel);
  RunRelayChannel(state.firstRelay, settings.first, now, panel);
  RunRelayChannel(state.secondRelay, settings.second, now, panel);

  EndNotchFrame(state.notches.sampling);
  EndRelayFrame(state.firstRelay);
  EndRelayFrame(state.secondRelay);
  return command;
}

void SeedFromLatch(ModuleState& state) noexcept {
  SeedNotches(state.notches, state.latch.lastFrameTime, state.latch.brake, state.latch.power);
}
