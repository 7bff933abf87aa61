// The settings check's findings about the channels: what the values of a
// file do together once it is read, and each channel in plain words.
#include <algorithm>

#include "channels/panel.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/findings.h"
#include "tools/explain/messages.h"

namespace explain {

void AddChannelFindings(const CheckedFile& file, FindingList& findings) {
  const PluginSettings& s = file.settings;
  const std::array<ChannelView, 4> channels = DescribeChannels(s);
  auto add = [&](int line, Severity severity, const std::string& message) {
    findings.Add(line, severity, FindingKind::Channel, message);
  };
  // Every field of a view is one of `s`, so it has a row.
  auto rowOf = [&](const int32_t* field) -> const SettingRow& {
    return kSettingRows[SettingRowOf(s, field)];
  };
  auto lineOf = [&](const int32_t* field) {
    return field == nullptr ? 0 : file.lines[SettingRowOf(s, field)];
  };
  std::vector<const int32_t*> said;  // fields already spoken of, for shared rows
  auto once = [&](const int32_t* field) {
    if (std::find(said.begin(), said.end(), field) != said.end()) return false;
    said.push_back(field);
    return true;
  };
  // A slot outside 0 to 255 other than the usual 999 and -1 is likely a slip.
  auto offOnPurpose = [](int32_t v) { return v == 999 || v == -1; };

  bool anyOn = false;
  for (const ChannelView& c : channels) {
    anyOn = anyOn || c.on;
    if (!c.on) {
      const int32_t* bad = !IsValidSlot(*c.output) ? c.output : c.input;
      const int32_t* good = bad == c.output ? c.input : c.output;
      if (c.input != nullptr && IsValidSlot(*good) && lineOf(bad) + lineOf(good) != 0) {
        add(lineOf(bad) != 0 ? lineOf(bad) : lineOf(good), Severity::Warning,
            message::RelayHalfOff(c.name, rowOf(bad), *bad, rowOf(good), *good));
        continue;
      }
      for (const int32_t* slot : {c.output, c.input}) {
        if (slot != nullptr && !IsValidSlot(*slot) && !offOnPurpose(*slot) && lineOf(slot) != 0) {
          add(lineOf(slot), Severity::Warning, message::SlotOutside(c.name, rowOf(slot), *slot));
        }
      }
      continue;
    }
    if (c.input != nullptr && *c.input == *c.output && lineOf(c.input) + lineOf(c.output) != 0) {
      add(std::max(lineOf(c.input), lineOf(c.output)), Severity::Warning,
          message::CopiesOntoItself(c.name, rowOf(c.output), *c.output));
    }
    if (*c.delay < 0 && lineOf(c.delay) != 0 && once(c.delay)) {
      add(lineOf(c.delay), Severity::Warning, message::NegativeDelay(rowOf(c.delay), *c.delay));
    }
    if (*c.delay >= 0 && *c.interval > *c.delay && lineOf(c.interval) + lineOf(c.delay) != 0 &&
        once(c.interval)) {
      add(lineOf(c.interval) != 0 ? lineOf(c.interval) : lineOf(c.delay), Severity::Warning,
          message::IntervalLongerThanDelay(c.name, rowOf(c.interval), *c.interval, rowOf(c.delay),
                                           *c.delay, c.step, c.lagMin, c.lagMax));
    }
    if (*c.keep < 0 && lineOf(c.keep) != 0) {
      add(lineOf(c.keep), Severity::Warning, message::KeepsAll(c.name, rowOf(c.keep), *c.keep));
    }
  }
  // Two channels on one output slot: the later one in the frame wins.
  for (size_t a = 0; a < channels.size(); ++a) {
    for (size_t b = a + 1; b < channels.size(); ++b) {
      const ChannelView& x = channels[a];
      const ChannelView& y = channels[b];
      if (!x.on || !y.on || *x.output != *y.output) continue;
      const int line = std::max(lineOf(x.output), lineOf(y.output));
      if (line == 0) continue;
      add(line, Severity::Warning, message::SameOutputSlot(x.name, y.name, *y.output));
    }
  }
  if (!anyOn) {
    // The names of the slots that turn each kind of channel on.
    std::vector<std::string_view> notchSlots, relaySlots;
    for (const ChannelView& c : channels) {
      std::vector<std::string_view>& names = c.input == nullptr ? notchSlots : relaySlots;
      for (const int32_t* slot : {c.input, c.output}) {
        if (slot == nullptr) continue;
        const std::string_view name = rowOf(slot).name;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
      }
    }
    findings.Add(0, Severity::Note, FindingKind::File,
                 message::EveryChannelOff(notchSlots, relaySlots));
  }
}

std::string DescribeChannel(const PluginSettings& s, const ChannelView& channel) {
  // The channel the view names, as `s` runs it: its fields are then `s`'s.
  const ChannelView c = DescribeChannels(s)[static_cast<size_t>(channel.index) % 4];
  if (!c.on) {
    std::vector<std::pair<std::string_view, int32_t>> bad;
    for (const int32_t* slot : {c.input, c.output}) {
      if (slot != nullptr && !IsValidSlot(*slot)) {
        bad.emplace_back(kSettingRows[SettingRowOf(s, slot)].name, *slot);
      }
    }
    return message::ChannelOff(bad);
  }
  return message::ChannelOn(c.input != nullptr ? message::SlotName(*c.input) : c.source, *c.output,
                            c.lagMin, c.lagMax, c.step);
}

}  // namespace explain
