#include "channels/notch_channels.h"

#include "channels/panel.h"

namespace {

void RunNotchChannel(TimedChangeQueue& queue, int32_t sampled, int32_t previousSampled, int32_t now,
                     int32_t slot, int32_t keep, int32_t delay, int32_t* panel) noexcept {
  if (!IsValidSlot(slot)) return;
  if (sampled != previousSampled) AppendChange(queue, now, sampled);
  ReleaseDue(queue, now, delay, keep, panel[slot]);
}

}  // namespace

void RunNotchChannels(NotchChannels& c, const NotchValue& settings, int32_t now,
                      int32_t latchedPower, int32_t latchedBrake, int32_t* panel) noexcept {
  NotchSampling& s = c.sampling;
  const int32_t interval = Read(settings.Interval);
  bool due = true;
  if (interval > 0) {
    s.phase = SamplePhase(now, interval);
    due = s.phase != s.previousPhase;
  }
  if (due) {
    s.sampledBrake = latchedBrake;
    s.sampledPower = latchedPower;
  }

  const int32_t delay = Read(settings.Delay);
  RunNotchChannel(c.power, s.sampledPower, s.previousSampledPower, now, Read(settings.PowerIndex),
                  Read(settings.PowerSaveDataNumber), delay, panel);
  RunNotchChannel(c.brake, s.sampledBrake, s.previousSampledBrake, now, Read(settings.BrakeIndex),
                  Read(settings.BrakeSaveDataNumber), delay, panel);
}

void EndNotchFrame(NotchSampling& s) noexcept {
  s.previousSampledBrake = s.sampledBrake;
  s.previousSampledPower = s.sampledPower;
  s.previousPhase = s.phase;
}

void SeedNotches(NotchChannels& c, int32_t time, int32_t brake, int32_t power) noexcept {
  AppendChange(c.brake, time, brake);
  AppendChange(c.power, time, power);
}
