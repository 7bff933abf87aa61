// The settings check's findings about the channels: what the values of a
// file do together once it is read, and each channel in plain words.
#include <algorithm>

#include "channels/panel.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/findings.h"
#include "tools/explain/words.h"

namespace explain {

void AddChannelFindings(const CheckedFile& file, FindingList& findings) {
  const PluginSettings& s = file.settings;
  const std::array<ChannelView, 4> channels = DescribeChannels(s);
  auto add = [&](int64_t line, Severity severity, const std::string& message) {
    findings.Add(line, severity, FindingKind::Channel, message);
  };
  auto lineOf = [&](const int32_t* field) {
    const int row = SettingRowOf(s, field);
    return row < 0 ? 0 : file.lines[row];
  };
  auto fieldName = [&](const int32_t* field) {
    return std::string(kSettingRows[SettingRowOf(s, field)].name);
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
            "the " + std::string(c.name) + " is off: " + fieldName(bad) + " " +
                std::to_string(*bad) + " names no panel slot (0 to 255) while " + fieldName(good) +
                " " + std::to_string(*good) + " does; write " + fieldName(bad) +
                "=N with the slot, or " + fieldName(good) + "=999 to leave it off");
        continue;
      }
      for (const int32_t* slot : {c.output, c.input}) {
        if (slot != nullptr && !IsValidSlot(*slot) && !offOnPurpose(*slot) && lineOf(slot) != 0) {
          add(lineOf(slot), Severity::Warning,
              fieldName(slot) + " " + std::to_string(*slot) + " is outside 0 to 255, so the " +
                  c.name + " is off; write a slot from 0 to 255, or 999 to turn it off on purpose");
        }
      }
      continue;
    }
    if (c.input != nullptr && *c.input == *c.output && lineOf(c.input) + lineOf(c.output) != 0) {
      add(std::max(lineOf(c.input), lineOf(c.output)), Severity::Warning,
          "the " + std::string(c.name) + " copies slot " + std::to_string(*c.output) +
              " onto itself: at every sampling it re-reads its own delayed output; give "
              "OutputIndex another slot unless that is what you want");
    }
    if (*c.delay < 0 && lineOf(c.delay) != 0 && once(c.delay)) {
      add(lineOf(c.delay), Severity::Warning,
          "Delay " + std::to_string(*c.delay) +
              " is negative: it acts like 0 while the clock runs forward; write Delay=0");
    }
    if (*c.delay >= 0 && *c.interval > *c.delay && lineOf(c.interval) + lineOf(c.delay) != 0 &&
        once(c.interval)) {
      add(lineOf(c.interval) != 0 ? lineOf(c.interval) : lineOf(c.delay), Severity::Warning,
          "Interval " + std::to_string(*c.interval) + " is longer than Delay " +
              std::to_string(*c.delay) + ": the " + c.name + " updates only every " +
              std::to_string(c.step) + " ms, so a change shows " + Seconds(c.lagMin) + " to " +
              Seconds(c.lagMax) +
              " s late, more from the steps than from the delay; a shorter Interval smooths it");
    }
    if (*c.keep < 0 && lineOf(c.keep) != 0) {
      add(lineOf(c.keep), Severity::Warning,
          fieldName(c.keep) + " " + std::to_string(*c.keep) + " keeps every change: the " + c.name +
              "'s queue grows for as long as the train runs; write " + fieldName(c.keep) + "=" +
              std::to_string(kSettingRows[SettingRowOf(s, c.keep)].defaultValue) +
              " to keep it short");
    }
  }
  // Two channels on one output slot: the later one in the frame wins.
  for (size_t a = 0; a < channels.size(); ++a) {
    for (size_t b = a + 1; b < channels.size(); ++b) {
      const ChannelView& x = channels[a];
      const ChannelView& y = channels[b];
      if (!x.on || !y.on || *x.output != *y.output) continue;
      const int64_t line = std::max(lineOf(x.output), lineOf(y.output));
      if (line == 0) continue;
      add(line, Severity::Warning,
          "the " + std::string(x.name) + " and the " + y.name + " both write slot " +
              std::to_string(*y.output) + ": the " + y.name +
              "'s value wins every frame, since it runs later; give one of them another slot");
    }
  }
  if (!anyOn) {
    findings.Add(0, Severity::Note, FindingKind::File,
                 "every channel is off (no PowerIndex, BrakeIndex or InputIndex and OutputIndex "
                 "pair names a panel slot, 0 to 255), so the module writes nothing on the panel; "
                 "set one to a slot to turn its channel on");
  }
}

std::string DescribeChannel(const PluginSettings& s, const ChannelView& c) {
  auto slotName = [](int32_t v) { return "slot " + std::to_string(v); };
  if (!c.on) {
    std::vector<std::string> bad;
    for (const int32_t* slot : {c.input, c.output}) {
      if (slot == nullptr || IsValidSlot(*slot)) continue;
      bad.push_back(std::string(kSettingRows[SettingRowOf(s, slot)].name) + " " +
                    std::to_string(*slot));
    }
    return "off: " + (bad.size() == 2 ? bad[0] + " and " + bad[1] + " name" : bad[0] + " names") +
           " no panel slot (0 to 255)";
  }
  std::string out = (c.input != nullptr ? slotName(*c.input) : std::string(c.source)) + " -> " +
                    slotName(*c.output) + ": ";
  out += c.lagMin == c.lagMax ? Seconds(c.lagMin) : Seconds(c.lagMin) + "-" + Seconds(c.lagMax);
  out += " s late, ";
  out += c.step == 0 ? "updates every frame" : "updates every " + std::to_string(c.step) + " ms";
  return out;
}

}  // namespace explain
