// Every frame of a stand run, kept compactly (only the slots that changed),
// and what is made of it afterwards: the CSV trace and the preview's series.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "abi/host_abi.h"
#include "settings/plugin_settings.h"
#include "tools/picture/picture.h"

namespace picture {

using Panel = std::array<int32_t, kPanelSlots>;

class Recording {
 public:
  // Keeps every slot; or, when `watched` names some, only those (the others
  // replay as 0), which is cheaper when the slots of interest are known.
  explicit Recording(std::vector<int> watched = {}) : watched_(std::move(watched)) {}

  // One frame: the panel the module was lent and the panel it gave back.
  void Add(int32_t time, const HandleCommand& command, const Panel& before, const Panel& after);

  size_t Size() const { return frames_.size(); }

  // Replays the frames in order.
  void ForEach(const std::function<void(int32_t time, const HandleCommand& command,
                                        const Panel& before, const Panel& after)>& visit) const;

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
};

// The slots a trace shows: those the channels of `settings` use, and `named`.
std::vector<int> TracedSlots(const PluginSettings& settings, const std::vector<int>& named);

// The CSV trace: a row per frame with the clock time, the handle command and
// every slot in `slots` after the frame.
std::string TraceCsv(const Recording& frames, const std::vector<int>& slots);

// The preview's series, one per channel `settings` turns on: its source (the
// handle, or the relay's input slot as the module found it) and the slot
// the cab shows; titled with what the channel does.
std::vector<picture::Series> ChannelSeries(const Recording& frames, const PluginSettings& settings);

std::vector<int32_t> Times(const Recording& frames);

}  // namespace picture
