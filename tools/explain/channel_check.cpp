// The settings check's findings about the channels: what the values of a
// file do together once it is read, and each channel in plain words.
#include <algorithm>

#include "channels/panel.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/findings.h"
#include "tools/explain/foresight.h"
#include "tools/explain/messages.h"
#include "tools/lang/lang.h"

namespace explain {
namespace {

// A channel whose slot steps back or skips with the worst source (see
// foresight.h): said on its keep count's line, or on its section's header
// when the file leaves the keep count out, if the file sets any of the
// channel's values. The Delay or Interval that does as well is offered
// beside the keep count only when the keep count is not the default, as
// then it was likely chosen.
void AddStepBackFinding(const Intent& intent, const std::array<int64_t, 3>& sectionLines,
                        const ChannelView& c, size_t index, FindingList& findings) {
  const PluginSettings& s = intent.values;
  auto lineOf = [&](const int32_t* field) {
    return field == nullptr ? 0 : intent.lines[SettingRowOf(s, field)];
  };
  if (lineOf(c.input) + lineOf(c.output) + lineOf(c.keep) + lineOf(c.delay) + lineOf(c.interval) ==
      0) {
    return;
  }
  const int64_t line =
      lineOf(c.keep) != 0 ? lineOf(c.keep) : sectionLines[index < 2 ? 0 : index - 1];
  // A keep count whose meaning is unknown has its own finding.
  if (line == 0 || intent.unknown[SettingRowOf(s, c.keep)]) return;
  const Foresight f = ForeseeChannel(s, index);
  if (!f.known || f.Clean()) return;
  const SettingRow& keepRow = kSettingRows[SettingRowOf(s, c.keep)];
  const TimingFix timing = *c.keep != keepRow.defaultValue ? NearestTiming(s, index) : TimingFix{};
  const bool onKeepLine = lineOf(c.keep) != 0;
  findings.Add(line, Severity::Warning, FindingKind::Channel,
               StepBackFinding(c, f, keepRow, onKeepLine, timing),
               onKeepLine ? LineFor(keepRow, f.keep) : "");
}

}  // namespace

void AddChannelFindings(const Intent& intent, const std::array<int64_t, 3>& sectionLines,
                        FindingList& findings) {
  const PluginSettings& s = intent.values;
  const std::array<ChannelView, 4> channels = DescribeChannels(s);
  auto add = [&](int64_t line, Severity severity, const std::string& message,
                 std::string fix = {}) {
    findings.Add(line, severity, FindingKind::Channel, message, std::move(fix));
  };
  // Every field of a view is one of `s`, so it has a row.
  auto rowOf = [&](const int32_t* field) { return SettingRowOf(s, field); };
  auto lineOf = [&](const int32_t* field) {
    return field == nullptr ? 0 : intent.lines[rowOf(field)];
  };
  // A misread line has its own finding: the channels do not speak of it
  // again, and of a value whose meaning is unknown not at all.
  auto misread = [&](const int32_t* field) {
    return field != nullptr && intent.misread[rowOf(field)];
  };
  auto unknown = [&](const int32_t* field) {
    return field != nullptr && intent.unknown[rowOf(field)];
  };
  std::vector<const int32_t*> said;  // fields already spoken of, for shared rows
  auto once = [&](const int32_t* field) {
    if (std::find(said.begin(), said.end(), field) != said.end()) return false;
    said.push_back(field);
    return true;
  };
  // A slot outside 0 to 255 other than the usual 999 and -1 is likely a slip.
  auto offOnPurpose = [](int32_t v) { return v == 999 || v == -1; };

  bool anyOn = false, slotsKnown = true;
  for (const ChannelView& c : channels) {
    anyOn = anyOn || c.on;
    const bool known = !unknown(c.input) && !unknown(c.output);
    slotsKnown = slotsKnown && known;
    // Off by a slip: every slot that names none was written so by mistake;
    // the line of one, to say why the channel is off.
    int offBecause = 0;
    if (!c.on && known) {
      for (const int32_t* slot : {c.output, c.input}) {
        if (slot == nullptr || IsValidSlot(*slot)) continue;
        if (offOnPurpose(*slot) || lineOf(slot) == 0) {
          offBecause = -1;
          break;
        }
        if (offBecause == 0) offBecause = lineOf(slot);
      }
      const int32_t* bad = !IsValidSlot(*c.output) ? c.output : c.input;
      const int32_t* good = bad == c.output ? c.input : c.output;
      if (c.input != nullptr && IsValidSlot(*good) && lineOf(bad) + lineOf(good) != 0) {
        if (!misread(bad)) {
          add(lineOf(bad) != 0 ? lineOf(bad) : lineOf(good), Severity::Warning,
              message::RelayHalfOff(ChannelName(c), kSettingRows[rowOf(bad)], *bad,
                                    kSettingRows[rowOf(good)], *good));
        }
      } else {
        for (const int32_t* slot : {c.output, c.input}) {
          if (slot != nullptr && !IsValidSlot(*slot) && !offOnPurpose(*slot) && lineOf(slot) != 0 &&
              !misread(slot)) {
            const SettingRow& row = kSettingRows[rowOf(slot)];
            add(lineOf(slot), Severity::Warning, message::SlotOutside(ChannelName(c), row, *slot),
                LineFor(row, 999));
          }
        }
      }
    }
    if (!c.on && offBecause <= 0) continue;  // off on purpose: the rest does not matter
    if (c.on && c.input != nullptr && known && *c.input == *c.output &&
        lineOf(c.input) + lineOf(c.output) != 0) {
      add(std::max(lineOf(c.input), lineOf(c.output)), Severity::Warning,
          message::CopiesOntoItself(ChannelName(c), kSettingRows[rowOf(c.output)], *c.output));
    }
    const int off = std::max(offBecause, 0);
    if (*c.delay < 0 && lineOf(c.delay) != 0 && !misread(c.delay) && once(c.delay)) {
      const SettingRow& row = kSettingRows[rowOf(c.delay)];
      add(lineOf(c.delay), Severity::Warning,
          message::NegativeDelay(row, *c.delay, ChannelName(c), off), LineFor(row, 0));
    }
    // Steps longer than the delay, and than a frame, make the lag: a delay
    // of 0 asks for none, and the steps are all there is.
    if (*c.delay > 0 && *c.interval > *c.delay && c.step > kFramePeriod && !unknown(c.delay) &&
        !unknown(c.interval) && lineOf(c.interval) + lineOf(c.delay) != 0 && once(c.interval)) {
      const SettingRow& interval = kSettingRows[rowOf(c.interval)];
      const bool onInterval = lineOf(c.interval) != 0;
      add(onInterval ? lineOf(c.interval) : lineOf(c.delay), Severity::Warning,
          message::IntervalLongerThanDelay(ChannelName(c), interval, *c.interval,
                                           kSettingRows[rowOf(c.delay)], *c.delay, c.step, c.lagMin,
                                           c.lagMax, onInterval, off),
          onInterval ? LineFor(interval, *c.delay) : "");
    }
    const size_t index = static_cast<size_t>(&c - channels.data());
    if (*c.keep < 0 && lineOf(c.keep) != 0 && !misread(c.keep)) {
      const SettingRow& row = kSettingRows[rowOf(c.keep)];
      const int32_t advised = AdvisedKeep(s, index);
      add(lineOf(c.keep), Severity::Warning,
          message::KeepsAll(ChannelName(c), row, *c.keep, advised, off), LineFor(row, advised));
    }
    AddStepBackFinding(intent, sectionLines, c, index, findings);
  }
  // Two channels on one output slot: the later one in the frame wins.
  for (size_t a = 0; a < channels.size(); ++a) {
    for (size_t b = a + 1; b < channels.size(); ++b) {
      const ChannelView& x = channels[a];
      const ChannelView& y = channels[b];
      if (!x.on || !y.on || *x.output != *y.output || unknown(x.output) || unknown(y.output)) {
        continue;
      }
      const int64_t line = std::max(lineOf(x.output), lineOf(y.output));
      if (line == 0) continue;
      add(line, Severity::Warning,
          message::SameOutputSlot(ChannelName(x), ChannelName(y), *y.output));
    }
  }
  if (!anyOn && slotsKnown) {
    // The names of the slots that turn each kind of channel on.
    std::vector<std::string_view> notchSlots, relaySlots;
    for (const ChannelView& c : channels) {
      std::vector<std::string_view>& names = c.input == nullptr ? notchSlots : relaySlots;
      for (const int32_t* slot : {c.input, c.output}) {
        if (slot == nullptr) continue;
        const std::string_view name = kSettingRows[rowOf(slot)].name;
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
  return message::ChannelOn(c.input != nullptr ? message::SlotName(*c.input) : HandleName(c),
                            *c.output, c.lagMin, c.lagMax, c.step);
}

std::string ChannelName(const ChannelView& channel) {
  switch (channel.index) {
    case 0:
      return lang::Say("check.channel.power_notch");
    case 1:
      return lang::Say("check.channel.brake_notch");
    case 2:
      return lang::Say("check.channel.first_relay");
    default:
      return lang::Say("check.channel.second_relay");
  }
}

std::string HandleName(const ChannelView& channel) {
  return lang::Say(channel.index == 0 ? lang::Msg("check.handle.power")
                                      : lang::Msg("check.handle.brake"));
}

}  // namespace explain
