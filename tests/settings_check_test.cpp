// The settings check through its own interface: what it says of a channel.
#include "tools/explain/settings_check.h"

#include <gtest/gtest.h>

#include "tools/explain/channel_view.h"

namespace {

// A view names one of the four channels; described for another record, it
// is that record's channel that is described, in that record's values.
TEST(DescribeChannel, DescribesTheRecordItIsGivenWhateverRecordTheViewCameFrom) {
  PluginSettings on, off;
  on.first.InputIndex = 7;
  on.first.OutputIndex = 40;
  on.notch.BrakeIndex = 300;
  off.notch.BrakeIndex = 12;
  const std::array<ChannelView, 4> foreign = DescribeChannels(off);
  EXPECT_EQ(explain::DescribeChannel(on, foreign[2]),
            "slot 7 -> slot 40: 0.75-1.05 s late, updates every 300 ms");
  EXPECT_EQ(explain::DescribeChannel(on, foreign[1]),
            "off: BrakeIndex 300 names no panel slot (0 to 255)");
  EXPECT_EQ(explain::DescribeChannel(off, DescribeChannels(on)[1]),
            "brake handle -> slot 12: 0.75-0.9 s late, updates every 150 ms");
}

}  // namespace
