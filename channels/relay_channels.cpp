#include "channels/relay_channels.h"

#include <algorithm>

#include "channels/panel.h"

void InitRelayChannel(PanelRelayChannel& c) noexcept {
  c = PanelRelayChannel{};
  AppendChange(c.queue, 0, 0);
}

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
  // Between snapshots the snapshot and the previous one agree (see
  // EndRelayFrame), so only a frame that takes one can see a change.
  if (take) {
    std::copy_n(panel, kPanelSlots, c.snapshot.begin());
    c.snapshotTaken = true;
    if (c.snapshot[input] != c.previousSnapshot[input]) AppendChange(c.queue, now, c.snapshot[input]);
  }
  ReleaseDue(c.queue, now, Read(settings.Delay), Read(settings.SaveDataNumber), panel[output]);
}

void EndRelayFrame(PanelRelayChannel& c) noexcept {
  c.previousPhase = c.phase;
  // The snapshot only changes on a frame that took one, so the copy is only
  // needed then; on every other frame the two already agree.
  if (c.snapshotTaken) {
    c.previousSnapshot = c.snapshot;
    c.snapshotTaken = false;
  }
}
