// The module's state and the per-frame driver behind Elapse.
//
// ModuleState is everything the host's calls change: the latch of handle and
// door inputs and the four display channels. The loaded module has one
// (plugin/module.h); tests build their own. It is put in its load-time
// condition on the loading thread ([load]); every call after that comes from
// the host's simulation thread ([host], [frame]).
#pragma once

#include <cstdint>

#include "abi/host_abi.h"
#include "channels/notch_channels.h"
#include "channels/relay_channels.h"
#include "settings/plugin_settings.h"

// The most recent handle and door inputs; all zero (doors open) at load.
struct HandleLatch {
  int32_t brake = 0;
  int32_t power = 0;
  int32_t reverser = 0;
  bool doorsClosed = false;
  int32_t lastFrameTime = 0;  // clock time of the most recent Elapse
};

struct ModuleState {
  HandleLatch latch;
  NotchChannels notches;
  PanelRelayChannel firstRelay;
  PanelRelayChannel secondRelay;
};

// Puts `state` into its load-time condition: a state as constructed, with the
// relay queues' starting entries. [load] May allocate (those entries).
void InitModuleState(ModuleState& state) noexcept;

// One frame: builds the handle command from the latch (reverser only while
// the doors are closed), runs the power, brake, first and second relay
// channels in that order against `panel` (256 slots) with the settings as
// they stand now, then the end-of-frame bookkeeping of all channels.
// [frame] Allocates only when a channel appends a change.
HandleCommand RunFrame(ModuleState& state, const PluginSettings& settings, int32_t now,
                       int32_t* panel) noexcept;

// What Initialize does: seeds both notch queues with the last frame time and
// the latched notches. [host] May allocate (one entry per notch queue).
void SeedFromLatch(ModuleState& state) noexcept;
