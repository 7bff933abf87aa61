// Every frame of a run, kept compactly (only the slots that changed), and
// what is made of it afterwards: the CSV trace and the picture's series, with
// the frames at which a slot stepped back to an older value marked.
// Recorded by the stand and by the page.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "abi/host_abi.h"
#include "settings/plugin_settings.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/release_watch.h"
#include "tools/picture/picture.h"

namespace picture {

using Panel = std::array<int32_t, kPanelSlots>;

// What the host has handed the module besides the handles' notches, as it
// stands at a frame.
struct HostInputs {
  int32_t reverser = 0;      // SetReverser
  bool doorsClosed = false;  // DoorClose, DoorOpen; the module counts them open until told
  bool told = false;         // the host has called one of the three
  bool operator==(const HostInputs&) const = default;
};

class Recording {
 public:
  // Keeps every slot; or, when `watched` names some, only those (the others
  // replay as 0), which is cheaper when the slots of interest are known.
  explicit Recording(std::vector<int> watched = {}) : watched_(std::move(watched)) {}

  // One frame: the panel the module was lent and the panel it gave back,
  // and what the host had handed it.
  void Add(int32_t time, const HandleCommand& command, const Panel& before, const Panel& after,
           const HostInputs& host = {});

  size_t Size() const { return frames_.size(); }

  // Replays the frames in order.
  void ForEach(const std::function<void(int32_t time, const HandleCommand& command,
                                        const Panel& before, const Panel& after)>& visit) const;

  // Whether the host had handed the module a reverser or a door event by
  // some frame; and, if so, what it had handed at each frame, in order.
  bool HostTold() const { return !host_.empty(); }
  std::vector<HostInputs> HostInputsByFrame() const;

 private:
  struct FrameRecord {
    int32_t time;
    HandleCommand command;
    uint32_t beforeChanges, afterChanges;  // counts of entries in changes_
  };
  std::vector<FrameRecord> frames_;
  std::vector<std::pair<uint8_t, int32_t>> changes_;  // slot, new value
  Panel last_{};                                      // the panel as the last frame left it
  std::vector<int> watched_;                          // empty: every slot
  // What the host had handed, from the frame with this index on; empty
  // until it was told anything.
  std::vector<std::pair<size_t, HostInputs>> host_;
};

// The frames (indices, in the order they ran) at which each slot stepped
// back to an older value, slot by slot: the picture's markers.
using StepBacks = std::array<std::vector<size_t>, kPanelSlots>;

// Marks the step-backs that a watch kept beside the module
// (tools/explain/release_watch.h) sees, where the cab shows them: a
// channel's step back at a frame is marked on its slot only when the slot
// shows it after the frame (no channel later in the frame wrote the slot),
// its value changed, and it held the value the channel last left there up to
// the frame (no other channel or cab component wrote it in between). One
// thread; allocates.
class StepBackMarker {
 public:
  // The frame with this index ran with `settings` on a panel lent as
  // `before` and given back as `after`, and the watch marked `marks`.
  void Add(size_t frame, const explain::FrameMarks& marks, const PluginSettings& settings,
           const Panel& before, const Panel& after);
  const StepBacks& Marks() const { return marks_; }

 private:
  // What a channel left in its slot at its last write, while the slot
  // showed it after that frame; slot -1: nothing of its own is shown.
  struct Left {
    int32_t slot = -1;
    int32_t value = 0;
  };
  StepBacks marks_;
  std::array<Left, 4> left_;
};

// The slots a trace shows: those the channels of `settings` use, and `named`.
std::vector<int> TracedSlots(const PluginSettings& settings, const std::vector<int>& named);

// The CSV trace: a row per frame with the clock time, the handle command and
// every slot in `slots` after the frame.
std::string TraceCsv(const Recording& frames, const std::vector<int>& slots);

// The legends of the lines of a channel of `settings` in the picture: its
// source ("power handle (SetPower)", "slot 7 (input)") and the slot the cab
// shows ("slot 40 (shown)"), in the language lang::Say speaks; the page
// names the channels' lines with them too.
struct Legends {
  std::string source, shown;
};
Legends LegendsOf(const PluginSettings& settings, const ChannelView& channel);

// The picture's series: when the host handed the module a reverser or a
// door event, the doors as it handed them and the reverser as it handed it
// and as the module returned it, which is what a frame does first; then
// one per channel `settings` turns on, its source (the handle, or the
// relay's input slot as the module found it) and the slot the cab shows,
// titled with what the channel does, with the step-backs of that slot
// marked when `stepBacks` is given. Titles, legends and axis names are in
// the language lang::Say speaks.
std::vector<picture::Series> SeriesOf(const Recording& frames, const PluginSettings& settings,
                                      const StepBacks* stepBacks = nullptr);

std::vector<int32_t> Times(const Recording& frames);

}  // namespace picture
