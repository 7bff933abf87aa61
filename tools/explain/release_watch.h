// A watch kept beside the module's frame driver: it tells, frame by frame and
// channel by channel, which queued change the cab shows, and marks the frames
// at which a channel's slot steps back to an older change or jumps over
// changes it never showed. Values cannot tell this (a source may go back to
// an earlier value, and then the slot rightly shows it again), so the watch
// follows the changes themselves.
//
// How: the watch runs the module's own frame driver on a module state of its
// own, and beside each channel's queue it keeps a second queue with the same
// times whose values are entry numbers (0, 1, 2, ... in the order the channel
// queued its changes). After each frame it appends a number wherever the
// channel queued a change and runs the module's own release pass on the
// numbers with the same clock time, delay and keep count. The pass decides
// what to write and what to remove by the times alone, never by the values,
// so the slot of numbers tells which change the real slot shows. After every
// frame the watch checks that each number queue still matches its channel's
// queue, length and times; a watch that lost step says so (InStep) and marks
// nothing from then on.
//
// For the tools only (the page, the stand, the settings check's foresight);
// the module never calls it. One thread. Allocates (queues of numbers).
#pragma once

#include <array>
#include <cstdint>

#include "plugin/frame_driver.h"
#include "settings/plugin_settings.h"

namespace explain {

// No queued change shown yet.
inline constexpr int64_t kNoChange = -1;

// One channel after one frame.
struct ChannelMark {
  // The queued change the channel's slot shows, by its number (counted from
  // 0, front first, in the order the channel queued them since the watch
  // began); kNoChange while the channel has written nothing. It stays as it
  // was over frames that write nothing. Another channel writing the same
  // slot later in the frame is not taken into account.
  int64_t shown = kNoChange;
  bool queued = false;     // the channel queued a change this frame
  bool wrote = false;      // the channel's release pass wrote its slot this frame
  bool stepsBack = false;  // this frame's write shows an older change than the frame before
  // Changes the slot jumped over this frame: older than the one it now shows
  // and newer than any it showed before. (A later step back may still show
  // one of them.)
  int64_t skipped = 0;
  // The slot shows an older change than the newest it has shown: it stepped
  // back at this frame or at an earlier one and has not caught up yet.
  bool behind = false;
};

// The four channels, in the order the frame runs them (as DescribeChannels
// lists them): power notch, brake notch, first relay, second relay.
using FrameMarks = std::array<ChannelMark, 4>;

class ReleaseWatch {
 public:
  // Watches a freshly loaded module (InitModuleState).
  ReleaseWatch();
  // Watches a module as it stands in `from`; the changes already queued are
  // numbered from 0, front first.
  explicit ReleaseWatch(const ModuleState& from);

  // The latch the host's SetPower, SetBrake, SetReverser, DoorOpen and
  // DoorClose set, to be set here as they are.
  HandleLatch& Latch() { return state_.latch; }
  // What Initialize does (SeedFromLatch), numbered.
  void Initialize();
  // One Elapse: the module's frame driver on `panel` (256 slots, changed as
  // the module changes it), with the settings the module runs on now.
  // Returns the marks of the four channels after it, valid until the next
  // call.
  const FrameMarks& Frame(const PluginSettings& settings, int32_t now, int32_t* panel);
  // The handle command the last Frame returned, as Elapse returns it.
  const HandleCommand& Command() const { return command_; }

  // The module state the watch runs on.
  const ModuleState& Module() const { return state_; }
  // Whether every number queue still matches its channel's queue; once
  // false, it stays so and every frame's marks are empty.
  bool InStep() const { return inStep_; }

 private:
  struct Numbers {
    TimedChangeQueue queue;  // the channel's times, entry numbers as values
    int64_t next = 0;        // the number of the next change queued (kept in 32 bits in the queue)
    int64_t newestShown = kNoChange;
  };
  static const TimedChangeQueue& QueueOf(const ModuleState& state, size_t channel);
  void Number(size_t channel, int32_t now);  // appends the next number at `now`
  void Release(size_t channel, int32_t now, int32_t delay, int32_t keep);
  bool Matches(size_t channel) const;
  void LoseStep();

  ModuleState state_;
  std::array<Numbers, 4> numbers_;
  FrameMarks marks_{};
  HandleCommand command_{};
  bool inStep_ = true;
};

}  // namespace explain
