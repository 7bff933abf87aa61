/*
 * Keeps a run compactly and turns it back into what the picture and the trace need. Add stores
 * each frame as the slots that changed since the last frame's after-panel and the slots the frame
 * itself changed, and host inputs only when they change. ForEach replays those changes from
 * all-zero panels to rebuild every frame's before and after panels, and the series, times and CSV
 * are all read back through it. StepBackMarker is fed frame by frame and keeps per channel the
 * slot and value it last left, to spot a return to it.
 */
#include "tools/picture/recording.h"

#include <algorithm>
#include <cstring>

#include "tools/explain/channel_view.h"
#include "tools/explain/settings_check.h"
#include "tools/lang/lang.h"

namespace picture {

namespace {

// Appends the slots where `to` differs from `from`, of `watched` or else of
// all, skipping alike blocks whole (a frame changes a few slots at most);
// returns how many.
uint32_t AddChanges(const Panel& from, const Panel& to, const std::vector<int>& watched,
                    std::vector<std::pair<uint8_t, int32_t>>& changes) {
  uint32_t added = 0;
  // With slots watched, only those are compared, so any slot left out replays as zero.
  if (!watched.empty()) {
    for (int s : watched) {
      if (from[s] == to[s]) continue;
      changes.emplace_back(static_cast<uint8_t>(s), to[s]);
      ++added;
    }
    return added;
  }
  // Comparing 16 slots at a time with memcmp lets a frame that changes one slot skip the other
  // blocks without looking at each slot.
  constexpr int kBlock = 16;
  for (int b = 0; b < kPanelSlots; b += kBlock) {
    if (std::memcmp(&from[b], &to[b], kBlock * sizeof(int32_t)) == 0) continue;
    for (int s = b; s < b + kBlock; ++s) {
      if (from[s] == to[s]) continue;
      changes.emplace_back(static_cast<uint8_t>(s), to[s]);
      ++added;
    }
  }
  return added;
}

}  // namespace

void Recording::Add(int32_t time, const HandleCommand& command, const Panel& before,
                    const Panel& after, const HostInputs& host) {
  // A host entry is kept only when the host told something and it differs from the last one kept,
  // tagged with the index this frame is about to take.
  if (host.told && (host_.empty() || !(host_.back().second == host))) {
    host_.emplace_back(frames_.size(), host);
  }
  FrameRecord record{time, command, 0, 0};
  // Both counts index into one flat changes_ list, so ForEach must read them in this same order:
  // first the changes leading up to before, then those from before to after.
  record.beforeChanges = AddChanges(last_, before, watched_, changes_);
  record.afterChanges = AddChanges(before, after, watched_, changes_);
  // last_ must follow exactly what the deltas cover, or the next frame's changes would be measured
  // against values the replay never saw.
  if (watched_.empty()) {
    last_ = after;
  } else {
    for (int s : watched_) last_[s] = after[s];
  }
  frames_.push_back(record);
}

void Recording::ForEach(const std::function<void(int32_t, const HandleCommand&, const Panel&,
                                                 const Panel&)>& visit) const {
  // Replay starts from zeroed panels, so the first frame's before-changes must be measured from
  // that same zero state.
  Panel before{}, after{};
  size_t at = 0;
  for (const FrameRecord& f : frames_) {
    // A frame's before starts from the previous frame's after, mirroring how Add diffed against
    // last_.
    before = after;
    for (uint32_t i = 0; i < f.beforeChanges; ++i, ++at)
      before[changes_[at].first] = changes_[at].second;
    after = before;
    for (uint32_t i = 0; i < f.afterChanges; ++i, ++at)
      after[changes_[at].first] = changes_[at].second;
    visit(f.time, f.command, before, after);
  }
}

std::vector<HostInputs> Recording::HostInputsByFrame() const {
  std::vector<HostInputs> inputs;
  inputs.reserve(frames_.size());
  HostInputs now;
  for (size_t frame = 0, next = 0; frame < frames_.size(); ++frame) {
    while (next < host_.size() && host_[next].first == frame) now = host_[next++].second;
    inputs.push_back(now);
  }
  return inputs;
}

void StepBackMarker::Add(size_t frame, const explain::FrameMarks& marks,
                         const PluginSettings& settings, const Panel& before, const Panel& after) {
  // Most frames write nothing: nothing to mark, nothing left.
  if (std::none_of(marks.begin(), marks.end(),
                   [](const explain::ChannelMark& m) { return m.wrote; }))
    return;
  // Channels are kept in order, so a later channel writing the same slot overwrites an earlier
  // one.
  const std::array<ChannelView, 4> channels = DescribeChannels(settings);
  for (size_t c = 0; c < channels.size(); ++c) {
    if (!channels[c].on || !marks[c].wrote) continue;
    const int32_t slot = *channels[c].output;  // 0 to 255, as the channel is on
    bool shown = true;                         // no channel after it wrote the slot too
    // A channel's write counts as shown only if no later enabled channel also wrote its slot this
    // frame.
    for (size_t later = c + 1; later < channels.size(); ++later) {
      shown =
          shown && !(channels[later].on && marks[later].wrote && *channels[later].output == slot);
    }
    const Left& left = left_[c];
    // Marked only when the slot still holds the value this channel left, it now changes, and the
    // marks call it a step back: e.g. left {10, 3}, before[10] 3, after[10] 1 marks this frame for
    // slot 10.
    if (marks[c].stepsBack && shown && left.slot == slot && before[slot] == left.value &&
        after[slot] != before[slot]) {
      marks_[static_cast<size_t>(slot)].push_back(frame);
    }
    // A write that a later channel hid forgets what was left, so no step back is matched against
    // it.
    left_[c] = shown ? Left{slot, after[slot]} : Left{};
  }
}

std::vector<int> TracedSlots(const PluginSettings& settings, const std::vector<int>& named) {
  // Named slots plus every enabled channel's input and output, sorted with duplicates dropped, so
  // each becomes one CSV column.
  std::vector<int> slots = named;
  for (const ChannelView& c : DescribeChannels(settings)) {
    if (!c.on) continue;
    if (c.input != nullptr) slots.push_back(*c.input);
    slots.push_back(*c.output);
  }
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  return slots;
}

std::string TraceCsv(const Recording& frames, const std::vector<int>& slots) {
  std::string csv = "time,brake,power,reverser,constant_speed";
  for (int s : slots) csv += ",slot_" + std::to_string(s);
  csv += "\n";
  // Each row holds the frame's handle command and the watched slots as they stand after the frame.
  frames.ForEach([&](int32_t time, const HandleCommand& c, const Panel&, const Panel& after) {
    csv += std::to_string(time) + "," + std::to_string(c.Brake) + "," + std::to_string(c.Power) +
           "," + std::to_string(c.Reverser) + "," + std::to_string(c.ConstantSpeed);
    for (int s : slots) csv += "," + std::to_string(after[s]);
    csv += "\n";
  });
  return csv;
}

Legends LegendsOf(const PluginSettings& settings, const ChannelView& c) {
  Legends legends;
  legends.shown = lang::Say("picture.legend.shown", {{"slot", *c.output}});
  if (c.input != nullptr) {
    legends.source = lang::Say("picture.legend.input", {{"slot", *c.input}});
  } else {
    // Without an input slot, the source is a handle, told apart by which notch field the channel
    // writes.
    legends.source = c.output == &settings.notch.PowerIndex
                         ? lang::Say("picture.legend.power_handle")
                         : lang::Say("picture.legend.brake_handle");
  }
  return legends;
}

namespace {

// A channel's panel's title, by the channel's index: its name and what it
// does.
const lang::Msg kTitles[] = {"picture.title.power_notch", "picture.title.brake_notch",
                             "picture.title.first_relay", "picture.title.second_relay"};

// The doors and the reverser, as the host handed them and as the module
// returned the reverser: a frame's first step, the door rule, drawn.
void AddHostSeries(const Recording& frames, std::vector<Series>& series) {
  // With no host input ever told, neither host panel is drawn.
  if (!frames.HostTold()) return;
  Series doors;
  doors.title = lang::Say("picture.doors.title");
  doors.sourceName = lang::Say("picture.doors.legend");
  doors.named = {{0, lang::Say("picture.doors.open")}, {1, lang::Say("picture.doors.closed")}};
  doors.height = 40;
  Series reverser;
  reverser.title = lang::Say("picture.reverser.title");
  reverser.sourceName = lang::Say("picture.reverser.legend_handed");
  reverser.shownName = lang::Say("picture.reverser.legend_returned");
  reverser.axis = lang::Say("picture.axis.position");
  reverser.height = 70;
  for (const HostInputs& host : frames.HostInputsByFrame()) {
    doors.source.push_back(host.doorsClosed ? 1 : 0);
    reverser.source.push_back(host.reverser);
  }
  // The handed reverser is the source line; the one the module returned is the shown line, one per
  // frame.
  frames.ForEach([&](int32_t, const HandleCommand& command, const Panel&, const Panel&) {
    reverser.shown.push_back(command.Reverser);
  });
  series.push_back(std::move(doors));
  series.push_back(std::move(reverser));
}

}  // namespace

std::vector<Series> SeriesOf(const Recording& frames, const PluginSettings& settings,
                             const StepBacks* stepBacks) {
  std::vector<Series> series;
  AddHostSeries(frames, series);
  // Host panels come first, so channel series sit from this index on, parallel to the entries of
  // from.
  const size_t channelsFrom = series.size();
  // Where each channel's series takes its values from: the handle, or a slot
  // before the frame, and the slot the channel writes after it.
  enum class Source { Power, Brake, Slot };
  struct From {
    Source source;
    int32_t input, output;
  };
  std::vector<From> from;
  for (const ChannelView& c : DescribeChannels(settings)) {
    if (!c.on) continue;
    Series s;
    s.title = lang::Say(kTitles[static_cast<size_t>(c.index) % 4],
                        {{"description", explain::DescribeChannel(settings, c)}});
    s.axis = c.kind == ChannelKind::Notch ? lang::Say("picture.axis.notch")
                                          : lang::Say("picture.axis.value");
    s.step = c.step;
    // Step-back frames are looked up by the slot the channel writes.
    if (stepBacks != nullptr) s.stepsBack = (*stepBacks)[*c.output];
    const Legends legends = LegendsOf(settings, c);
    s.sourceName = legends.source;
    s.shownName = legends.shown;
    // The same choice LegendsOf makes, so the legend and the values drawn agree.
    const Source source = c.input != nullptr                       ? Source::Slot
                          : c.output == &settings.notch.PowerIndex ? Source::Power
                                                                   : Source::Brake;
    from.push_back(From{source, c.input != nullptr ? *c.input : 0, *c.output});
    s.source.reserve(frames.Size());
    s.shown.reserve(frames.Size());
    series.push_back(std::move(s));
  }
  frames.ForEach(
      [&](int32_t, const HandleCommand& command, const Panel& before, const Panel& after) {
        for (size_t k = 0; k < from.size(); ++k) {
          const From& f = from[k];
          Series& s = series[channelsFrom + k];
          // The source is read from the command or the slot before the frame; shown is the written
          // slot after it.
          s.source.push_back(f.source == Source::Power   ? command.Power
                             : f.source == Source::Brake ? command.Brake
                                                         : before[f.input]);
          s.shown.push_back(after[f.output]);
        }
      });
  return series;
}

std::vector<int32_t> Times(const Recording& frames) {
  std::vector<int32_t> times;
  // One time per frame, in the order the frames ran, matching each series' values.
  frames.ForEach([&](int32_t time, const HandleCommand&, const Panel&, const Panel&) {
    times.push_back(time);
  });
  return times;
}

}  // namespace picture
