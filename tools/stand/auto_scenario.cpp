#include "auto_scenario.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tools/explain/channel_view.h"

namespace stand {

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

  text += "call Initialize 0\n";
  for (const ChannelView& c : channels) {
    if (!c.on || c.input != nullptr) continue;
    const bool power = c.output == &settings.notch.PowerIndex;
    const int top = power ? train.power : train.brake;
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
  std::vector<int32_t> driven;
  for (const ChannelView& c : channels) {
    if (!c.on || c.input == nullptr) continue;
    const int32_t slot = *c.input;
    // A slot another channel writes is that channel's to move.
    const bool written = std::any_of(channels.begin(), channels.end(), [&](const ChannelView& o) {
      return o.on && *o.output == slot;
    });
    if (written || std::find(driven.begin(), driven.end(), slot) != driven.end()) continue;
    driven.push_back(slot);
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
  text += "frames 0 " + std::to_string(end) + " " + std::to_string(kFramePeriod) + "\n";
  return text;
}

}  // namespace stand
