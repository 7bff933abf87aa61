// The watch beside the frame driver: it follows the queued changes, not the
// values, and stays in step with the module through whatever a host does.
#include "tools/explain/release_watch.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

using explain::ChannelMark;
using explain::FrameMarks;
using explain::kNoChange;
using explain::ReleaseWatch;

// The slot each channel writes, in the watch's order.
std::array<int32_t, 4> Outputs(const PluginSettings& s) {
  return {s.notch.PowerIndex, s.notch.BrakeIndex, s.first.OutputIndex, s.second.OutputIndex};
}

// A speedometer relay as authors set it up: slot 1 into slot 101.
PluginSettings Relay(int32_t delay, int32_t interval, int32_t keep) {
  PluginSettings s;
  s.first.InputIndex = 1;
  s.first.OutputIndex = 101;
  s.first.Delay = delay;
  s.first.Interval = interval;
  s.first.SaveDataNumber = keep;
  return s;
}

// The module's own example: power notch on slot 10, seeded with notch 0,
// then notch 3 latched between the frames at 96 and 112: the seeded change
// (number 0) shows from 752, the sampled 3 (number 1) from 912.
TEST(ReleaseWatch, NumbersTheSeededChangeAndTheSampledOne) {
  PluginSettings s;
  s.notch.PowerIndex = 10;
  ReleaseWatch watch;
  std::array<int32_t, kPanelSlots> panel{};
  watch.Initialize();
  for (int32_t t = 0; t <= 1000; t += 16) {
    if (t == 112) watch.Latch().power = 3;
    const ChannelMark& power = watch.Frame(s, t, panel.data())[0];
    const int64_t expected = t < 752 ? kNoChange : t < 912 ? 0 : 1;
    ASSERT_EQ(power.shown, expected) << "at " << t;
    EXPECT_EQ(power.wrote, t >= 752) << "at " << t;
    EXPECT_FALSE(power.stepsBack);
    EXPECT_EQ(power.skipped, 0);
    EXPECT_EQ(panel[10], t < 752 ? 0 : t < 912 ? 0 : 3);
  }
  EXPECT_TRUE(watch.InStep());
}

// The release pass never looks at values: a source that alternates between
// two values makes the same decisions as one that always rises, at the same
// clock times. The rising run tells step-backs by its values; the watch must
// mark the very same frames in the alternating run, where the values go up
// and down all the time and tell nothing.
TEST(ReleaseWatch, MarksFollowTheChangesNotTheValues) {
  const PluginSettings s = Relay(750, 150, 4);
  ReleaseWatch rising, alternating;
  std::array<int32_t, kPanelSlots> risingPanel{}, alternatingPanel{};
  int32_t shownBefore = 0;
  int stepBacks = 0;
  for (int32_t f = 0; f < 2000; ++f) {
    const int32_t t = 5 + 16 * f;
    risingPanel[1] = f + 1;
    // Samplings come in every second 150-ms period: a change at each.
    alternatingPanel[1] = t / 300 % 2 == 0 ? 10 : 20;
    const ChannelMark a = rising.Frame(s, t, risingPanel.data())[2];
    const ChannelMark b = alternating.Frame(s, t, alternatingPanel.data())[2];
    ASSERT_EQ(a.shown, b.shown) << "at " << t;
    ASSERT_EQ(a.stepsBack, b.stepsBack) << "at " << t;
    ASSERT_EQ(a.skipped, b.skipped) << "at " << t;
    ASSERT_EQ(a.stepsBack, risingPanel[101] < shownBefore) << "at " << t;
    shownBefore = risingPanel[101];
    stepBacks += b.stepsBack ? 1 : 0;
  }
  // 32 s of a relay sampling every 300 ms, minus the first second.
  EXPECT_GE(stepBacks, 100);
}

// Whatever a host does (clock jumps both ways and standing still, settings
// changed between frames, Initialize at any time, channels sharing slots or
// reading their own or each other's output, sources that repeat), the watch
// stays in step with the module's queues; and with sources that only rise
// and a slot for each channel, its marks agree with the values each channel
// writes: it shows a change queued later exactly when it shows a larger
// value.
TEST(ReleaseWatch, StaysInStepWithTheModuleThroughAnything) {
  std::mt19937 random(31);
  auto pick = [&](std::initializer_list<int32_t> values) {
    return values.begin()[random() % values.size()];
  };
  for (int run = 0; run < 200; ++run) {
    const bool rising = run % 2 == 0;
    // Rising runs give each channel a slot of its own, so that its values
    // can be read; the others let channels share slots.
    auto slot = [&](int32_t own) {
      return rising ? pick({own, own, 999}) : pick({10, 11, 20, 999});
    };
    auto draw = [&] {
      PluginSettings s;
      s.notch.PowerIndex = rising ? pick({10, 10, 999, -1}) : slot(10);
      s.notch.BrakeIndex = slot(11);
      s.notch.PowerSaveDataNumber = pick({0, 1, 4, 6, 7, -1});
      s.notch.BrakeSaveDataNumber = pick({0, 2, 9, -1});
      s.notch.Delay = pick({750, 0, -50, 100, 16, 1000});
      s.notch.Interval = pick({150, 0, -1, 21, 100, 500});
      for (PanelValue* r : {&s.first, &s.second}) {
        r->InputIndex = rising ? pick({1, 2, 999}) : pick({1, 2, 999, 20, 10});
        r->OutputIndex = slot(r == &s.first ? 20 : 21);
        r->SaveDataNumber = pick({0, 1, 2, 3, 4, 5, -1});
        r->Delay = pick({750, 250, 1000, 0, -16, 33});
        r->Interval = pick({150, 100, 500, 0, 7});
      }
      return s;
    };
    PluginSettings s = draw();
    ReleaseWatch watch;
    std::array<int32_t, kPanelSlots> panel{};
    std::array<int32_t, 4> lastWritten{};
    int32_t t = static_cast<int32_t>(random() % 100000);
    int32_t value = 0;
    for (int f = 0; f < 1500; ++f) {
      const uint32_t event = random() % 100;
      if (event == 0) s = draw();
      if (event == 1) {
        // Seeded with a value of its own, so that rising stays rising.
        watch.Latch().power = watch.Latch().brake = ++value;
        watch.Initialize();
      }
      t += event < 3   ? -static_cast<int32_t>(random() % 2000)
           : event < 5 ? 0
           : event < 7 ? static_cast<int32_t>(random() % 3000)
                       : 16;
      value += rising ? 1 + static_cast<int32_t>(random() % 3) : 0;
      const int32_t source = rising ? value : static_cast<int32_t>(random() % 3);
      watch.Latch().power = watch.Latch().brake = source;
      panel[1] = panel[2] = source;
      const FrameMarks& marks = watch.Frame(s, t, panel.data());
      ASSERT_TRUE(watch.InStep()) << "run " << run << ", frame " << f;
      if (!rising) continue;
      // With rising sources, each channel shows values in the order of its
      // changes.
      const std::array<int32_t, 4> out = Outputs(s);
      for (size_t c = 0; c < 4; ++c) {
        if (!marks[c].wrote) continue;
        const int32_t shown = panel[static_cast<size_t>(out[c])];
        ASSERT_EQ(marks[c].stepsBack, lastWritten[c] != 0 && shown < lastWritten[c])
            << "run " << run << ", frame " << f << ", channel " << c << " shows " << shown
            << " after " << lastWritten[c] << ", change " << marks[c].shown << ", at " << t;
        lastWritten[c] = shown;
      }
    }
  }
}

// A watch that starts on a module mid-run numbers what is queued, front
// first, and goes on from there.
TEST(ReleaseWatch, StartsOnAModuleAsItStands) {
  const PluginSettings s = Relay(100, 0, -1);
  ModuleState state;
  InitModuleState(state);  // the relay queue holds (0, 0)
  state.firstRelay.queue.AppendChange(10, 7);
  state.firstRelay.queue.AppendChange(20, 8);
  state.firstRelay.snapshots[state.firstRelay.current][1] = 8;  // as the last change left it
  ReleaseWatch watch(state);
  std::array<int32_t, kPanelSlots> panel{};
  panel[1] = 8;
  EXPECT_EQ(watch.Frame(s, 115, panel.data())[2].shown, 1);
  EXPECT_EQ(watch.Frame(s, 120, panel.data())[2].shown, 2);
  panel[1] = 9;
  EXPECT_EQ(watch.Frame(s, 136, panel.data())[2].shown, 2);  // queued as number 3
  EXPECT_EQ(watch.Frame(s, 236, panel.data())[2].shown, 3);
  EXPECT_TRUE(watch.InStep());
}

}  // namespace
