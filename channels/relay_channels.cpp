#include "channels/relay_channels.h"

#include <algorithm>

#include "channels/panel.h"

void InitRelayChannel(PanelRelayChannel& c) noexcept {
  // Field by field: a whole new record would be two snapshots on the stack.
  for (PanelSnapshot& s : c.snapshots) s.fill(0);
  c.current = 0;
  c.phase = 0;
  c.previousPhase = 0;
  c.queue = TimedChangeQueue{};
  c.queue.AppendChange(0, 0);
}

namespace {

// A new snapshot, compared with the previous one at the input slot: a change
// is queued. Kept out of the frame step, which mostly has nothing to take.
[[gnu::noinline]] void TakeSnapshot(PanelRelayChannel& c, int32_t input, int32_t now,
                                    const int32_t* panel) noexcept {
  const PanelSnapshot& previous = c.snapshots[c.current];
  PanelSnapshot& fresh = c.snapshots[c.current ^ 1];
  std::copy_n(panel, kPanelSlots, fresh.begin());
  if (fresh[input] != previous[input]) c.queue.AppendChange(now, fresh[input]);
  c.current ^= 1;
}

}  // namespace

void RunRelayChannel(PanelRelayChannel& c, const PanelValue& settings, int32_t now,
                     int32_t* panel) noexcept {
  const int32_t input = settings.InputIndex;
  const int32_t output = settings.OutputIndex;
  if (!IsValidSlot(input) || !IsValidSlot(output)) return;

  bool take = true;
  if (settings.Interval > 0) {
    c.phase = SamplePhase(now, settings.Interval);
    take = c.previousPhase == 0 && c.phase == 1;
  }
  // The snapshot and the previous one agree except in a frame that takes a
  // new one, so only such a frame can see a change.
  if (take) TakeSnapshot(c, input, now, panel);
  c.queue.ReleaseDue(now, settings.Delay, settings.SaveDataNumber, panel[output]);
}

void EndRelayFrame(PanelRelayChannel& c) noexcept {
  c.previousPhase = c.phase;
  // previous snapshot = snapshot: they are one buffer from here on.
}
