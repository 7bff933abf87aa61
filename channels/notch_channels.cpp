/*
 * Runs the power and brake notch channels each frame. RunNotchChannels resamples the latched
 * notches when the Interval phase flips, or on every frame when Interval is 0 or less, then each
 * channel queues a changed sample and releases due entries into its slot. EndNotchFrame must
 * follow every frame, and SeedNotches preloads both queues.
 */
#include "channels/notch_channels.h"

#include "channels/panel.h"

namespace {

void RunNotchChannel(TimedChangeQueue& queue, int32_t sampled, int32_t previousSampled, int32_t now,
                     int32_t slot, int32_t keep, int32_t delay, int32_t* panel) noexcept {
  // An off channel returns before appending, yet EndNotchFrame still records its sample, so that
  // change is never queued later.
  if (!IsValidSlot(slot)) return;
  if (sampled != previousSampled) queue.AppendChange(now, sampled);
  queue.ReleaseDue(now, delay, keep, panel[slot]);
}

}  // namespace

void InitNotchChannels(NotchChannels& c) noexcept {
  c.sampling = NotchSampling{};
  c.power = TimedChangeQueue{};
  c.brake = TimedChangeQueue{};
}

void RunNotchChannels(NotchChannels& c, const NotchValue& settings, int32_t now,
                      int32_t latchedPower, int32_t latchedBrake, int32_t* panel) noexcept {
  NotchSampling& s = c.sampling;
  bool due = true;
  if (settings.Interval > 0) {
    s.phase = SamplePhase(now, settings.Interval);
    // Either edge counts: with Interval 150, now 140 gives phase 0 and now 160 gives phase 1, so
    // the frame samples.
    due = s.phase != s.previousPhase;
  }
  if (due) {
    s.sampledBrake = latchedBrake;
    s.sampledPower = latchedPower;
  }

  RunNotchChannel(c.power, s.sampledPower, s.previousSampledPower, now, settings.PowerIndex,
                  settings.PowerSaveDataNumber, settings.Delay, panel);
  RunNotchChannel(c.brake, s.sampledBrake, s.previousSampledBrake, now, settings.BrakeIndex,
                  settings.BrakeSaveDataNumber, settings.Delay, panel);
}

void EndNotchFrame(NotchSampling& s) noexcept {
  s.previousSampledBrake = s.sampledBrake;
  s.previousSampledPower = s.sampledPower;
  s.previousPhase = s.phase;
}

void SeedNotches(NotchChannels& c, int32_t time, int32_t brake, int32_t power) noexcept {
  c.brake.AppendChange(time, brake);
  c.power.AppendChange(time, power);
}
