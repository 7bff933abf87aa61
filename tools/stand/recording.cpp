/*
 * Stores a run's frames compactly and replays them for the trace and the picture. Add keeps, per
 * frame, only the slots that differ from the previous frame's after panel (the host's changes
 * before the module's call) and from the before panel (the module's own writes), all appended to
 * one shared change list; ForEach rebuilds both full panels frame by frame by applying those
 * changes in the same order, so a replay always walks from the first frame. TracedSlots, TraceCsv,
 * ChannelSeries and Times are all built on ForEach.
 */
#include "recording.h"

#include <algorithm>
#include <cctype>

#include "channels/channel_view.h"
#include "tools/explain/settings_check.h"

namespace stand {

void Recording::Add(int32_t time, const HandleCommand& command, const Panel& before,
                    const Panel& after) {
  // Both change counts start at zero and are counted below; this frame's changes follow those of
  // earlier frames in changes_.
  FrameRecord record{time, command, 0, 0};
  for (int s = 0; s < kPanelSlots; ++s) {
    // Slots the host changed between frames, such as panel sets and ramps, are stored against
    // last_, the previous frame's after panel.
    if (before[s] != last_[s]) {
      changes_.emplace_back(static_cast<uint8_t>(s), before[s]);
      ++record.beforeChanges;
    }
  }
  // The module's own writes during this frame, stored against before.
  for (int s = 0; s < kPanelSlots; ++s) {
    if (after[s] != before[s]) {
      changes_.emplace_back(static_cast<uint8_t>(s), after[s]);
      ++record.afterChanges;
    }
  }
  // The next frame's before is compared against this after.
  last_ = after;
  frames_.push_back(record);
}

void Recording::ForEach(const std::function<void(int32_t, const HandleCommand&, const Panel&,
                                                 const Panel&)>& visit) const {
  // Replay starts from all-zero panels; each before is the previous after with its beforeChanges
  // applied, and each after is that before with its afterChanges applied.
  Panel before{}, after{};
  // at walks changes_ once across all frames, since Add appended each frame's changes in order.
  size_t at = 0;
  for (const FrameRecord& f : frames_) {
    before = after;
    for (uint32_t i = 0; i < f.beforeChanges; ++i, ++at)
      before[changes_[at].first] = changes_[at].second;
    after = before;
    for (uint32_t i = 0; i < f.afterChanges; ++i, ++at)
      after[changes_[at].first] = changes_[at].second;
    visit(f.time, f.command, before, after);
  }
}

// The scenario's named slots plus each enabled channel's input, if it has one, and output, sorted
// with duplicates removed, so CSV columns run in slot order: named 10 and 3 with a channel from 3
// to 12 give 3, 10, 12.
std::vector<int> TracedSlots(const PluginSettings& settings, const std::vector<int>& named) {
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

// Four handle columns, then one per traced slot; each row holds the frame's time, its command and
// those slots' values after the frame.
std::string TraceCsv(const Recording& frames, const std::vector<int>& slots) {
  std::string csv = "time,brake,power,reverser,constant_speed";
  for (int s : slots) csv += ",slot_" + std::to_string(s);
  csv += "\n";
  frames.ForEach([&](int32_t time, const HandleCommand& c, const Panel&, const Panel& after) {
    csv += std::to_string(time) + "," + std::to_string(c.Brake) + "," + std::to_string(c.Power) +
           "," + std::to_string(c.Reverser) + "," + std::to_string(c.ConstantSpeed);
    for (int s : slots) csv += "," + std::to_string(after[s]);
    csv += "\n";
  });
  return csv;
}

// One series per enabled channel, each with one source value and one shown value per frame, in run
// order.
std::vector<preview::Series> ChannelSeries(const Recording& frames,
                                           const PluginSettings& settings) {
  std::vector<preview::Series> series;
  for (const ChannelView& c : DescribeChannels(settings)) {
    if (!c.on) continue;
    std::string title = c.name;
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    preview::Series s;
    s.title = title + ": " + explain::DescribeChannel(settings, c);
    s.notch = c.kind == ChannelKind::Notch;
    s.step = c.step;
    const int32_t output = *c.output;
    s.shownName = "slot " + std::to_string(output) + " (shown)";
    // With an input slot, the source is that slot as the module saw it before the frame, against
    // the output slot after it.
    if (c.input != nullptr) {
      const int32_t input = *c.input;
      s.sourceName = "slot " + std::to_string(input) + " (input)";
      frames.ForEach([&](int32_t, const HandleCommand&, const Panel& before, const Panel& after) {
        s.source.push_back(before[input]);
        s.shown.push_back(after[output]);
      });
    } else {
      // Without one, the source is the handle command: power when the output is the notch power
      // index setting itself (compared by address), brake otherwise.
      const bool power = c.output == &settings.notch.PowerIndex;
      s.sourceName = std::string(c.source) + (power ? " (SetPower)" : " (SetBrake)");
      frames.ForEach([&](int32_t, const HandleCommand& command, const Panel&, const Panel& after) {
        s.source.push_back(power ? command.Power : command.Brake);
        s.shown.push_back(after[output]);
      });
    }
    series.push_back(std::move(s));
  }
  return series;
}

// Frame times in run order, matching the value order of the series.
std::vector<int32_t> Times(const Recording& frames) {
  std::vector<int32_t> times;
  frames.ForEach([&](int32_t time, const HandleCommand&, const Panel&, const Panel&) {
    times.push_back(time);
  });
  return times;
}

}  // namespace stand
