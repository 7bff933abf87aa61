#include "channels/relay_channels.h"

#include <algorithm>

#include "channels/panel.h"

void InitRelayChannel(PanelRelayChannel& c) noexcept {
  c = PanelRelayChannel{};
  AppendChange(c.queue, 0, 0);
}

namespace {

// A new snapshot, compared with the previous one at the input slot: a change
// is queued. Kept out of the frame step, which mostly has nothing to take.
[[gnu::noinline]] void TakeSnapshot(PanelRelayChannel& c, int32_t input, int32_t now,
                                    const int32_t* panel) noexcept {
  const PanelSnapshot& previous = c.snapshots[c.current];
  PanelSnapshot& fresh = c.snapshots[c.current ^ 1];
  std::copy_n(panel, kPanelSlots, fresh.begin());
  if (fresh[input] != previous[input]) AppendChange(c.queue, now, fresh[input]);
  c.current ^= 1;
}

}  // namespace

void RunRelayChannel(PanelRelayChannel& c, const PanelValue& settings, int32_t now,
                     int32_t* panel) noexcept {
  const int32_t input = Read(settings.InputIndex);
  const int32_t output = Read(settings.OutputIndex);
  if (!IsValidSlot(input) || !IsValidSlot(output)) return;

  const int32_t interval = Read(settings.Interval);
  bool take = true;
  if (interval > 0) {
    c.phase = SamplePhase(now, interval);
    take = c.previousPhase == 0 && c.phase == 1;
  }
  // The snapshot and the previous one agree except in a frame that takes a
  // new one, so only such a frame can see a change.
  if (take) TakeSnapshot(c, input, now, panel);
  ReleaseDue(c.queue, now, Read(settings.Delay), Read(settings.SaveDataNumber), panel[output]);
}

void EndRelayFrame(PanelRelayChannel& c) noexcept {
  c.previousPhase = c.phase;
  // previous snapshot = snapshot: they are one buffer from here on.
}
