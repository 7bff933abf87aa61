// The power and brake notch channels: they show the driver's handle positions
// in two panel slots late and in steps. The latched notches are sampled on
// both edges of the Interval grid, each sampled change enters the channel's
// queue, and the queue writes it once it is Delay ms old. Only the display
// lags; the handle command is never delayed.
//
// State is module-wide and owned by the frame driver. Set up on the loading
// thread ([load]); then called from the host's simulation thread: [frame]
// inside Elapse, [host] for the seeding done by Initialize.
#pragma once

#include <cstdint>

#include "channels/timed_change_queue.h"
#include "settings/plugin_settings.h"

// Sampling state shared by both channels; all zero at load.
struct NotchSampling {
  int32_t phase = 0;
  int32_t previousPhase = 0;
  int32_t sampledPower = 0;
  int32_t sampledBrake = 0;
  int32_t previousSampledPower = 0;
  int32_t previousSampledBrake = 0;
};

struct NotchChannels {
  NotchSampling sampling;
  TimedChangeQueue power;  // starts empty
  TimedChangeQueue brake;  // starts empty
};

// How often the notch channels sample the handles, in ms: on the first frame
// of every Interval-long period (both edges of the phase), so every Interval;
// 0 when Interval is 0 or less, which samples on every frame. Pure (the tools
// show it to authors); does not allocate.
inline int64_t NotchSamplingStep(int32_t interval) noexcept { return interval > 0 ? interval : 0; }

// Both channels as they stand at load: sampling state zero, queues empty.
// [load] Does not allocate.
void InitNotchChannels(NotchChannels& c) noexcept;

// Samples the latched notches on the grid, then runs the power channel and
// the brake channel, each only when its slot setting names a panel slot.
// [frame] May allocate (appends at most one entry per channel).
void RunNotchChannels(NotchChannels& c, const NotchValue& settings, int32_t now,
                      int32_t latchedPower, int32_t latchedBrake, int32_t* panel) noexcept;

// End-of-frame bookkeeping, run on every frame whatever the settings: a
// change sampled while a channel is off is never queued for it later.
// [frame] Does not allocate.
void EndNotchFrame(NotchSampling& s) noexcept;

// Appends (time, brake) to the brake queue, then (time, power) to the power
// queue. Resets nothing. [host] May allocate (one entry per queue).
void SeedNotches(NotchChannels& c, int32_t time, int32_t brake, int32_t power) noexcept;
