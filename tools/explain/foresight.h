// Foresight: what the cab will show of a channel, found by running the
// module's own frame driver on the worst source before anyone drives.
//
// The release pass trims a queue only while it holds more changes than the
// keep count, and it advances past the change that slides to the front when
// it trims. So, at a sampling that finds the queue one over the keep count
// with exactly two changes due, the pass writes the older of the two after
// the frame before showed the newer: the slot steps back for a frame. That
// happens with any keep count from 2 up to one more than the number of
// changes that can wait in the queue before they are Delay old: the
// defaults of a relay (Delay 750, Interval 150, keep 4) are one. Which of
// those counts show it in the cab depends on the source:
// - a source that changes at every sampling (a speedometer while the train
//   speeds up) makes one of them (4 for the relay's defaults) step back over
//   and over, every few samplings;
// - a source that holds still for Delay and then changes at samplings in a
//   row (the same speedometer as the train pulls away) makes each of them
//   step back once, at its own change in the row: 2 at the 1st, 3 at the
//   2nd, ...; the old value shown is the one before the last that the slot
//   showed before the hold;
// - a source that changes now and then (a speed that moves by one every few
//   samplings) does the same, again and again.
// Keep counts 0 and 1 never step back, and nor do those past the range, or
// -1 (keep every change).
//
// What is foreseen, for one channel that the settings turn on:
// - The worst source: the runs start from a queue that holds as many
//   changes as the keep count, all due (a long hold), then the source
//   changes at every frame (a relay's input slot, or the handle), so at
//   every sampling, until it has gone round the pattern of samplings over
//   frames a few times.
// - Frames every kFramePeriod ms (16), the frame period the tools draw with;
//   one run for each millisecond of offset of the clock in a frame, so that
//   the changes after the hold start on every phase of the sampling grid
//   (a simulator's clock starts anywhere): the answer is the worst of them.
//   The advised keep count is also run with frames as a simulator's clock
//   in whole milliseconds gives them at 120, 60 and 30 frames a second (8
//   and 9 ms, 16 and 17, 33 and 34), where the range can be one longer.
// - "Steps back": at some frame the slot shows a change that was queued
//   before the one it showed at the frame before.
// - "Skips": the slot moves past a queued change and never shows it. Values
//   between two samplings are never queued: that is the Interval's doing,
//   not a skip. With steady frames only the keep counts that step back also
//   skip, and only with samplings about as quick as the frames. (A long
//   frame makes several changes due at once: the slot may jump past some,
//   and with some keep counts step back once; a clock set back shows older
//   changes whatever the count. Neither is foreseen.)
// - Only the channel itself runs: another channel writing the same slot, or
//   a relay reading a slot this module writes, is left aside.
//
// How much: a look at one keep count runs one run for each of the 16 offsets
// of the clock, each some (Delay + 2 x sampling step) / 16 frames and a
// margin long, and a few of them on over whole periods of the samplings'
// pattern: 2,104 frames for the relay's defaults. A channel that steps back
// takes a few looks more to find the keep count to advise, each checked at
// the other rhythms. A look is at most kFramesPerLook frames, or the channel
// is not foreseen (known is false: a Delay of minutes, say, or an Interval
// of seconds that is not a whole number of frames). Frames are counted, not
// timed: the same answer on every system. Pure; allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/plugin_settings.h"
#include "tools/explain/channel_view.h"

namespace explain {

// Frames one look at a channel may take, its runs together.
inline constexpr int64_t kFramesPerLook = int64_t{1} << 16;

struct Foresight {
  bool known = false;  // false: not foreseen (see above); the rest says nothing
  bool stepsBack = false;
  bool skips = false;
  int64_t framesBehind = 0;  // the longest the slot shows an older change, frames
  // While the source changes at every sampling: ms from one step back to the
  // next; 0 when it does not step back then.
  int64_t every = 0;
  // The fewest changes at samplings in a row, after the source held still,
  // at whose last it steps back; 0 when it does not step back.
  int64_t inARow = 0;
  // The keep count to write: the count itself when the channel neither steps
  // back nor skips; otherwise the nearest count (the larger of two as near)
  // with which it does neither at 16-ms frames and at the simulators'
  // rhythms, searched each way by doubling steps, then halving back; failing
  // the rhythms, the nearest at 16-ms frames; -1 (keep every change) when
  // the budget runs out first.
  int32_t keep = 0;
  bool Clean() const { return !stepsBack && !skips; }
};

// The channel of `s` at `channel` (0 to 3, as DescribeChannels lists them),
// which must be on.
Foresight ForeseeChannel(const PluginSettings& s, size_t channel);

// The nearest Delay and the nearest Interval, in whole tens of ms, with which
// the channel at its keep count neither steps back nor skips (at 16-ms frames
// and at the simulators' rhythms); for a notch channel the other notch
// channel, when on, must do neither either, as they share both. Each is
// searched up to one sampling step away (at least 160 ms) and within a
// budget of frames; unset when none is found.
struct TimingFix {
  std::optional<int32_t> delay;
  std::optional<int32_t> interval;
};
TimingFix NearestTiming(const PluginSettings& s, size_t channel);

// The keep count to advise for a channel when its own is to change (say, -1
// to a count): Foresight::keep with the default keep count as the start;
// the default when not foreseen.
int32_t AdvisedKeep(const PluginSettings& s, size_t channel);

// The words, in the language lang::Say speaks (tools/lang).

// The settings check's warning on a channel that steps back or skips:
// "the second relay's slot 101 steps back to an older value for one frame,
// about every 300 ms while slot 1 keeps changing; write SaveDataNumber=5, or
// -1 to keep every change", and with `timing` the Delay or Interval that
// does as well at the keep count written. `onKeepLine`: said on the keep
// count's line, which the advice replaces; else on the section's header,
// under which it advises adding one.
std::string StepBackFinding(const ChannelView& c, const Foresight& f, const SettingRow& keepRow,
                            bool onKeepLine, const TimingFix& timing);

// The same for `report`'s line of the channel: "slot 101 steps back to an
// older value for one frame, about every 300 ms while slot 1 keeps changing
// (SaveDataNumber=5 avoids it)"; empty when it does neither or is not
// foreseen.
std::string StepBackReport(const ChannelView& c, const Foresight& f, const char* keepKey);

// StepBackReport for the channel of `s` at `channel`, foreseen; empty when
// the channel is off.
std::string ForesightForReport(const PluginSettings& s, size_t channel);

}  // namespace explain
