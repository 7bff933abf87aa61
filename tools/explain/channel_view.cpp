#include "tools/explain/channel_view.h"

#include <algorithm>

#include "channels/notch_channels.h"
#include "channels/panel.h"
#include "channels/relay_channels.h"

namespace {

// A change is sampled up to one step after it happens, and shown from the
// first frame at least Delay after its sampling; a negative Delay acts like
// 0 while the clock runs forward.
ChannelView View(int index, const char* name, ChannelKind kind, const char* source,
                 const int32_t* input, const int32_t& output, const int32_t& keep,
                 const int32_t& delay, const int32_t& interval) {
  const bool on = IsValidSlot(output) && (input == nullptr || IsValidSlot(*input));
  const int64_t step =
      kind == ChannelKind::Notch ? NotchSamplingStep(interval) : RelaySamplingStep(interval);
  const int64_t late = std::max(delay, 0);
  return ChannelView{index,  name,      kind, source, input, &output,    &keep,
                     &delay, &interval, on,   step,   late,  late + step};
}

}  // namespace

std::array<ChannelView, 4> DescribeChannels(const PluginSettings& s) noexcept {
  const NotchValue& n = s.notch;
  return {View(0, "power notch", ChannelKind::Notch, "power handle", nullptr, n.PowerIndex,
               n.PowerSaveDataNumber, n.Delay, n.Interval),
          View(1, "brake notch", ChannelKind::Notch, "brake handle", nullptr, n.BrakeIndex,
               n.BrakeSaveDataNumber, n.Delay, n.Interval),
          View(2, "first relay", ChannelKind::Relay, nullptr, &s.first.InputIndex,
               s.first.OutputIndex, s.first.SaveDataNumber, s.first.Delay, s.first.Interval),
          View(3, "second relay", ChannelKind::Relay, nullptr, &s.second.InputIndex,
               s.second.OutputIndex, s.second.SaveDataNumber, s.second.Delay, s.second.Interval)};
}
