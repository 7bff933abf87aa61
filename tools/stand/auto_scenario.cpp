#include "auto_scenario.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tools/explain/channel_view.h"
#include "tools/explain/foresight.h"

namespace stand {

namespace {

// How long, ms, a channel's source must change at every sampling for a
// step-back the settings make to show: long enough to fill the queue (the
// channel's lag), then for the changes in a row after which it steps back,
// or for three of the step-backs that come again and again, as foreseen;
// eight samplings at least.
int64_t BurstFor(const PluginSettings& settings, const ChannelView& c) {
  const int64_t sampling = std::max<int64_t>(c.step, kFramePeriod);
  const explain::Foresight f = explain::ForeseeChannel(settings, static_cast<size_t>(c.index));
  int64_t changes = 8;
  if (f.known) changes = std::max({changes, f.inARow + 2, (3 * f.every + sampling - 1) / sampling});
  return c.lagMax + changes * sampling;
}

}  // namespace

std::string AutoScenario(const PluginSettings& settings, const Notches& train) {
  const std::array<ChannelView, 4> channels = DescribeChannels(settings);
  // Each value is held for the longest lag of any channel plus its step,
  // rounded up to a tenth of a second, so that every value shows.
  int64_t hold = 500;
  for (const ChannelView& c : channels) {
    if (c.on) hold = std::max<int64_t>(hold, (c.lagMax + c.step + 199) / 100 * 100);
  }
  hold = std::min<int64_t>(hold, 60000);
  std::string text = "# The stand's own scenario: every source through its range.\n";
  int64_t end = 4 * hold;
  auto at = [](int64_t t) { return "at " + std::to_string(t) + " "; };

  // The sources each channel moves, and how far: a handle to its top notch.
  struct Handle {
    bool power;
    int top;
  };
  std::vector<Handle> handles;
  std::vector<int32_t> driven;
  int64_t burst = 0;  // ms of the last part, the longest any channel needs

  text += "call Initialize 0\n";
  for (const ChannelView& c : channels) {
    if (!c.on || c.input != nullptr) continue;
    const bool power = c.output == &settings.notch.PowerIndex;
    const int top = power ? train.power : train.brake;
    handles.push_back(Handle{power, top});
    if (top > 0) burst = std::max(burst, BurstFor(settings, c));
    std::vector<int> notches;
    for (int n = 1; n <= top; ++n) notches.push_back(n);
    for (int n = top - 1; n >= 0; --n) notches.push_back(n);
    for (size_t k = 0; k < notches.size(); ++k) {
      const int64_t t = int64_t(k + 1) * hold;
      text +=
          at(t) + "call " + (power ? "SetPower " : "SetBrake ") + std::to_string(notches[k]) + "\n";
      end = std::max(end, t + 2 * hold);
    }
  }
  for (const ChannelView& c : channels) {
    if (!c.on || c.input == nullptr) continue;
    const int32_t slot = *c.input;
    // A slot another channel writes is that channel's to move.
    const bool written = std::any_of(channels.begin(), channels.end(), [&](const ChannelView& o) {
      return o.on && *o.output == slot;
    });
    if (written || std::find(driven.begin(), driven.end(), slot) != driven.end()) continue;
    driven.push_back(slot);
    burst = std::max(burst, BurstFor(settings, c));
    const std::string s = std::to_string(slot);
    // Up from 0 to 100 in a ramp, then down in steps of 25.
    text += "panel " + s + " = 0\n";
    text += "panel " + s + " ramps 0 to 100 from " + std::to_string(hold) + " to " +
            std::to_string(5 * hold) + "\n";
    for (int k = 1; k <= 4; ++k) {
      text += at((6 + 2 * k) * hold) + "panel " + s + " = " + std::to_string(100 - 25 * k) + "\n";
    }
    end = std::max(end, 16 * hold);
  }

  // Then, every source having held still for longer than any Delay, a
  // change at every sampling: the source that shows a keep count's
  // step-backs, when the settings make them.
  burst = std::min<int64_t>((burst + 99) / 100 * 100, 60000);
  if (burst > 0) {
    const int64_t from = end, to = end + burst;
    // A relay's input in a ramp that moves at every frame.
    const int64_t top = std::max<int64_t>(100, (burst + kFramePeriod - 1) / kFramePeriod);
    for (int32_t slot : driven) {
      text += "panel " + std::to_string(slot) + " ramps 0 to " + std::to_string(top) + " from " +
              std::to_string(from) + " to " + std::to_string(to) + "\n";
    }
    // A handle up and down its notches, moved once in each Interval-long
    // period of the clock, where the notch channels sample (on every frame
    // with a shorter Interval).
    const int64_t period = std::max<int64_t>(settings.notch.Interval, kFramePeriod);
    for (const Handle& h : handles) {
      if (h.top == 0) continue;
      int notch = 0, way = 1;
      for (int64_t t = (from + period - 1) / period * period; t < to; t += period) {
        if (notch + way < 0 || notch + way > h.top) way = -way;
        notch += way;
        text +=
            at(t) + "call " + (h.power ? "SetPower " : "SetBrake ") + std::to_string(notch) + "\n";
      }
    }
    end = to + 2 * hold;
  }
  text += "frames 0 " + std::to_string(end) + " " + std::to_string(kFramePeriod) + "\n";
  return text;
}

}  // namespace stand
