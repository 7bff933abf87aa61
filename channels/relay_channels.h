// The two panel relay channels: each copies one panel slot (InputIndex) into
// another (OutputIndex), late and in steps. The input is read from a snapshot
// of the whole panel taken on the rising edge of its own Interval grid, so a
// relay samples every 2 x Interval; each sampled change enters the channel's
// queue, which writes it once it is Delay ms old.
//
// State is module-wide and owned by the frame driver; both snapshots of each
// channel live in the record itself. Set up on the loading thread ([load]),
// then run inside Elapse ([frame]).
#pragma once

#include <array>
#include <cstdint>

#include "abi/host_abi.h"
#include "channels/timed_change_queue.h"
#include "settings/plugin_settings.h"

using PanelSnapshot = std::array<int32_t, kPanelSlots>;

struct PanelRelayChannel {
  // The snapshot (the panel at the last sampling) is snapshots[current]. The
  // previous snapshot, as the end of each frame leaves it, is the same
  // buffer: the two only differ within a frame that takes a new snapshot,
  // which goes into the other buffer and then becomes current. So no frame
  // copies one snapshot into the other.
  std::array<PanelSnapshot, 2> snapshots{};
  uint32_t current = 0;
  int32_t phase = 0;
  int32_t previousPhase = 0;
  TimedChangeQueue queue;  // starts with (0, 0): see InitRelayChannel
};

// How often a relay samples its input slot, in ms: only on the rising edge of
// its phase, so every second Interval-long period, every 2 x Interval; 0 when
// Interval is 0 or less, which samples on every frame. Pure (the tools show
// it to authors); does not allocate.
inline int64_t RelaySamplingStep(int32_t interval) noexcept {
  return interval > 0 ? 2 * int64_t{interval} : 0;
}

// A channel as it stands at load: zero snapshots, phase 0, queue (0, 0).
// [load] May allocate (the queue's first entry).
void InitRelayChannel(PanelRelayChannel& c) noexcept;

// The channel's frame step; does nothing unless both InputIndex and
// OutputIndex name panel slots. Reads the panel as earlier steps of this
// frame left it. [frame] May allocate (appends at most one entry).
void RunRelayChannel(PanelRelayChannel& c, const PanelValue& settings, int32_t now,
                     int32_t* panel) noexcept;

// End-of-frame bookkeeping, run on every frame whatever the settings.
// [frame] Does not allocate.
void EndRelayFrame(PanelRelayChannel& c) noexcept;
