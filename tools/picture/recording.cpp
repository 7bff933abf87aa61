#include "tools/picture/recording.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tools/explain/channel_view.h"
#include "tools/explain/settings_check.h"

namespace picture {

namespace {

// Appends the slots where `to` differs from `from`, of `watched` or else of
// all, skipping alike blocks whole (a frame changes a few slots at most);
// returns how many.
uint32_t AddChanges(const Panel& from, const Panel& to, const std::vector<int>& watched,
                    std::vector<std::pair<uint8_t, int32_t>>& changes) {
  uint32_t added = 0;
  if (!watched.empty()) {
    for (int s : watched) {
      if (from[s] == to[s]) continue;
      changes.emplace_back(static_cast<uint8_t>(s), to[s]);
      ++added;
    }
    return added;
  }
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
                    const Panel& after) {
  FrameRecord record{time, command, 0, 0};
  record.beforeChanges = AddChanges(last_, before, watched_, changes_);
  record.afterChanges = AddChanges(before, after, watched_, changes_);
  if (watched_.empty()) {
    last_ = after;
  } else {
    for (int s : watched_) last_[s] = after[s];
  }
  frames_.push_back(record);
}

void Recording::ForEach(const std::function<void(int32_t, const HandleCommand&, const Panel&,
                                                 const Panel&)>& visit) const {
  Panel before{}, after{};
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

std::vector<picture::Series> ChannelSeries(const Recording& frames,
                                           const PluginSettings& settings) {
  // Where each series takes its values from: the handle, or a slot before the
  // frame, and the slot the channel writes after it.
  enum class Source { Power, Brake, Slot };
  struct From {
    Source source;
    int32_t input, output;
  };
  std::vector<picture::Series> series;
  std::vector<From> from;
  for (const ChannelView& c : DescribeChannels(settings)) {
    if (!c.on) continue;
    std::string title = c.name;
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    picture::Series s;
    s.title = title + ": " + explain::DescribeChannel(settings, c);
    s.axis = c.kind == ChannelKind::Notch ? "notch" : "value";
    s.step = c.step;
    const int32_t output = *c.output;
    s.shownName = "slot " + std::to_string(output) + " (shown)";
    if (c.input != nullptr) {
      s.sourceName = "slot " + std::to_string(*c.input) + " (input)";
      from.push_back(From{Source::Slot, *c.input, output});
    } else {
      const bool power = c.output == &settings.notch.PowerIndex;
      s.sourceName = std::string(c.source) + (power ? " (SetPower)" : " (SetBrake)");
      from.push_back(From{power ? Source::Power : Source::Brake, 0, output});
    }
    s.source.reserve(frames.Size());
    s.shown.reserve(frames.Size());
    series.push_back(std::move(s));
  }
  frames.ForEach(
      [&](int32_t, const HandleCommand& command, const Panel& before, const Panel& after) {
        for (size_t k = 0; k < series.size(); ++k) {
          const From& f = from[k];
          series[k].source.push_back(f.source == Source::Power   ? command.Power
                                     : f.source == Source::Brake ? command.Brake
                                                                 : before[f.input]);
          series[k].shown.push_back(after[f.output]);
        }
      });
  return series;
}

std::vector<int32_t> Times(const Recording& frames) {
  std::vector<int32_t> times;
  frames.ForEach([&](int32_t time, const HandleCommand&, const Panel&, const Panel&) {
    times.push_back(time);
  });
  return times;
}

}  // namespace picture
