// The notch and relay channels driven through whole frames, frames every
// 16 ms from clock time 0 unless a case says otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "channels/notch_channels.h"
#include "channels/panel.h"
#include "channels/relay_channels.h"
#include "harness.h"

namespace {

struct SlotAt {
  int32_t time;
  int32_t value;  // kUntouched: not yet written
};

void ExpectSlots(const std::map<int32_t, int32_t>& seen, std::initializer_list<SlotAt> rows) {
  for (const SlotAt& row : rows) {
    ASSERT_TRUE(seen.count(row.time)) << "no frame at " << row.time;
    EXPECT_EQ(seen.at(row.time), row.value) << "at " << row.time;
  }
}

struct PhaseCase {
  int32_t time;
  int32_t interval;
  int32_t phase;
};

TEST(SamplePhase, IsTheLowBitOfTheQuotientTruncatedTowardZero) {
  const PhaseCase cases[] = {
      {0, 150, 0},
      {149, 150, 0},
      {150, 150, 1},
      {299, 150, 1},
      {300, 150, 0},
      {-1, 150, 0},
      {-149, 150, 0},
      {-150, 150, 1},
      {-299, 150, 1},
      {-300, 150, 0},
      {-450, 150, 1},
      {INT32_MIN, 1, 0},
      {INT32_MAX, 1, 1},
      {INT32_MIN, INT32_MAX, 1},
      {INT32_MAX, INT32_MAX, 1},
  };
  for (const PhaseCase& c : cases) {
    EXPECT_EQ(SamplePhase(c.time, c.interval), c.phase) << c.time << " / " << c.interval;
  }
}

TEST(IsValidSlot, AcceptsZeroTo255Only) {
  for (int32_t slot : {0, 1, 128, 255}) EXPECT_TRUE(IsValidSlot(slot)) << slot;
  for (int32_t slot : {-1, 256, 999, INT32_MIN, INT32_MAX}) EXPECT_FALSE(IsValidSlot(slot)) << slot;
}

// Power index 10, delay 750, interval 150; Initialize seeds (0, 0); power 3
// is latched between the frames at 96 and 112.
TEST(NotchChannels, PowerNotchShowsLateAndOnTheGrid) {
  Harness h;
  h.settings.notch.PowerIndex = 10;
  SeedFromLatch(h.state);
  const auto seen = h.Run(0, 1200, 16, 10, [&](int32_t t) {
    if (t == 112) h.state.latch.power = 3;
  });
  ExpectSlots(seen, {{0, kUntouched}, {736, kUntouched}, {752, 0}, {896, 0}, {912, 3}, {1200, 3}});
  for (auto [t, v] : seen) {
    if (t < 752) {
      EXPECT_EQ(v, kUntouched) << t;
    }
  }
}

// With no delay a sampled change shows on its frame: power 3, latched at 112,
// waits for the next edge of the grid, at 160.
TEST(NotchChannels, FramesWithinOnePhaseDoNotSample) {
  Harness h;
  h.settings.notch.PowerIndex = 10;
  h.settings.notch.Delay = 0;
  SeedFromLatch(h.state);
  h.Run(0, 96, 16, 10);
  h.state.latch.power = 3;
  ExpectSlots(h.Run(112, 160, 16, 10), {{112, 0}, {128, 0}, {144, 0}, {160, 3}});
}

TEST(NotchChannels, SampleOnBothEdgesOfThePhase) {
  Harness h;
  h.settings.notch.BrakeIndex = 11;
  h.settings.notch.Delay = 0;
  h.Run(0, 160, 16, 11);  // 160: phase 0 -> 1
  h.state.latch.brake = 4;
  EXPECT_EQ(h.Run(176, 288, 16, 11).at(288), kUntouched);
  EXPECT_EQ(h.Run(304, 304, 16, 11).at(304), 4);  // 304: phase 1 -> 0
}

TEST(NotchChannels, FrameJumpingAnEvenNumberOfPeriodsDoesNotSample) {
  Harness h;
  h.settings.notch.PowerIndex = 10;
  h.settings.notch.Delay = 0;
  h.Frame(0);
  h.state.latch.power = 2;
  h.Frame(300);  // two whole periods later: phase 0 again
  EXPECT_EQ(h.panel[10], kUntouched);
  h.Frame(450);
  EXPECT_EQ(h.panel[10], 2);
}

TEST(NotchChannels, NonPositiveIntervalSamplesEveryFrameAndKeepsThePhase) {
  for (int32_t interval : {0, -1, INT32_MIN}) {
    Harness h;
    h.settings.notch.PowerIndex = 10;
    h.settings.notch.Delay = 0;
    h.Run(0, 160, 16, 10);  // phase 1 from 160
    h.settings.notch.Interval = interval;
    h.state.latch.power = 5;
    h.Frame(176);
    EXPECT_EQ(h.panel[10], 5) << interval;
    // Back on the grid at a phase-1 time: no edge, since the phase stayed 1.
    h.settings.notch.Interval = 150;
    h.state.latch.power = 6;
    h.Frame(192);
    EXPECT_EQ(h.panel[10], 5) << interval;
    h.Frame(304);
    EXPECT_EQ(h.panel[10], 6) << interval;
  }
}

TEST(NotchChannels, ChangeSampledWhileOffIsNeverQueued) {
  Harness h;
  h.settings.notch.Delay = 0;
  h.state.latch.power = 3;
  h.Run(0, 160, 16, 10);  // samples 3 at 160 with the channel off
  h.settings.notch.PowerIndex = 10;
  EXPECT_EQ(h.Run(176, 992, 16, 10).at(992), kUntouched);
  h.state.latch.power = 4;
  EXPECT_EQ(h.Run(1008, 1056, 16, 10).at(1056), 4);
}

TEST(NotchChannels, UpAndBackBetweenSamplesNeverShows) {
  Harness h;
  h.settings.notch.PowerIndex = 10;
  h.settings.notch.Delay = 0;
  SeedFromLatch(h.state);
  const auto seen = h.Run(0, 600, 16, 10, [&](int32_t t) {
    if (t == 176) h.state.latch.power = 2;
    if (t == 240) h.state.latch.power = 0;
  });
  for (auto [t, v] : seen) EXPECT_EQ(v, 0) << t;
}

TEST(NotchChannels, WithoutInitializeAnUnmovedHandleLeavesTheSlotUnwritten) {
  Harness h;
  h.settings.notch.PowerIndex = 10;
  h.settings.notch.BrakeIndex = 11;
  h.Run(0, 2000, 16, 10);
  EXPECT_EQ(h.panel[10], kUntouched);
  EXPECT_EQ(h.panel[11], kUntouched);
}

// Brake index 11, delay 750. Initialize before any frame seeds (0, 7); after
// the frames up to 480 it seeds the brake latched then, 8, at 480, the last
// frame time, so 8 shows from 1230. The handle goes back to 7, the value
// sampled at 160, before the next edge: seeding touched no sampled value, so
// 7 is no change and 8 stays on show.
TEST(NotchChannels, InitializeSeedsTheLatchedNotchesAtTheLastFrameTime) {
  Harness h;
  h.settings.notch.BrakeIndex = 11;
  h.state.latch.brake = 7;
  SeedFromLatch(h.state);
  h.Run(0, 480, 16, 11);
  h.state.latch.brake = 8;
  SeedFromLatch(h.state);
  h.state.latch.brake = 7;
  const auto seen = h.Run(496, 3008, 16, 11);
  ExpectSlots(seen, {{736, kUntouched}, {752, 7}, {1216, 7}, {1232, 8}, {3008, 8}});
}

TEST(NotchChannels, BrakeWinsASharedSlot) {
  Harness h;
  h.settings.notch.PowerIndex = 10;
  h.settings.notch.BrakeIndex = 10;
  h.state.latch.power = 3;
  h.state.latch.brake = 6;
  SeedFromLatch(h.state);
  h.Frame(750);
  EXPECT_EQ(h.panel[10], 6);
}

// Input 20, output 21, delay 750, interval 150; slot 20 holds 5 from time 0.
TEST(RelayChannels, RelayShowsStartingEntryThenTheValueLate) {
  for (bool second : {false, true}) {
    Harness h;
    PanelValue& relay = second ? h.settings.second : h.settings.first;
    relay.InputIndex = 20;
    relay.OutputIndex = 21;
    h.panel[20] = 5;
    const auto seen = h.Run(0, 1200, 16, 21);
    ExpectSlots(seen, {{0, kUntouched}, {736, kUntouched}, {752, 0}, {896, 0}, {912, 5}});
  }
}

TEST(RelayChannels, SnapshotOnlyOnTheRisingEdge) {
  Harness h;
  h.settings.first.InputIndex = 20;
  h.settings.first.OutputIndex = 21;
  h.settings.first.Delay = 0;
  h.panel[20] = 5;
  h.Run(0, 160, 16, 21);  // snapshot at 160
  h.panel[20] = 6;
  const auto seen = h.Run(176, 480, 16, 21);
  EXPECT_EQ(seen.at(304), 5);  // falling edge: no snapshot
  EXPECT_EQ(seen.at(448), 5);
  EXPECT_EQ(seen.at(464), 6);  // next rising edge
}

// The phase stays as it was while the interval is 0 or less: back on the
// grid at a phase-1 time, the first frame is a rising edge and snapshots.
TEST(RelayChannels, NonPositiveIntervalFollowsThePanelEveryFrameAndKeepsThePhase) {
  Harness h;
  h.settings.first.InputIndex = 20;
  h.settings.first.OutputIndex = 21;
  h.settings.first.Delay = 0;
  h.settings.first.Interval = 0;
  const auto seen = h.Run(0, 160, 16, 21, [&](int32_t t) { h.panel[20] = t / 16; });
  for (auto [t, v] : seen) EXPECT_EQ(v, t / 16) << t;
  h.settings.first.Interval = 150;
  h.panel[20] = 40;
  h.Frame(176);
  EXPECT_EQ(h.panel[21], 40);
  h.panel[20] = 41;
  h.Frame(192);
  EXPECT_EQ(h.panel[21], 40);
}

TEST(RelayChannels, ValueThatChangesBackBetweenSnapshotsIsNeverRelayed) {
  Harness h;
  h.settings.first.InputIndex = 20;
  h.settings.first.OutputIndex = 21;
  h.settings.first.Delay = 0;
  const auto seen =
      h.Run(0, 1000, 16, 21, [&](int32_t t) { h.panel[20] = (t > 200 && t < 400) ? 9 : 0; });
  for (auto [t, v] : seen) EXPECT_EQ(v, 0) << t;
}

TEST(RelayChannels, RelayReadsThePanelAfterTheNotchesAndWinsTheirSlot) {
  Harness h;
  h.settings.notch.PowerIndex = 10;
  h.settings.notch.Delay = 0;
  h.settings.first.InputIndex = 10;  // relays the displayed power notch
  h.settings.first.OutputIndex = 12;
  h.settings.first.Delay = 0;
  h.settings.second.InputIndex = 30;  // writes over the power slot
  h.settings.second.OutputIndex = 10;
  h.settings.second.Delay = 100000;
  h.panel[30] = 0;
  h.state.latch.power = 4;
  h.Frame(160);  // power samples 4, shows it, the first relay snapshots it
  EXPECT_EQ(h.panel[10], 4);
  EXPECT_EQ(h.panel[12], 4);
  h.settings.second.Delay = 0;
  h.Frame(176);
  EXPECT_EQ(h.panel[10], 0);  // the second relay's starting entry wins slot 10
}

TEST(RelayChannels, ChannelRereadsItsOwnOutput) {
  Harness h;
  h.settings.first.InputIndex = 20;
  h.settings.first.OutputIndex = 20;
  h.settings.first.Delay = 300;
  h.panel[20] = 7;
  // 160: snapshot 7. From 300 the starting entry writes 0 into slot 20, and
  // the snapshot at 464 reads that 0 back just before (160, 7) falls due,
  // so the 0 shows again 300 ms later.
  const auto seen = h.Run(0, 800, 16, 20);
  ExpectSlots(seen, {{288, 7}, {304, 0}, {448, 0}, {464, 7}, {752, 7}, {768, 0}});
}

TEST(RelayChannels, SettingsChangesTakeEffectOnTheNextFrame) {
  Harness h;
  h.settings.first.InputIndex = 20;
  h.settings.first.OutputIndex = 21;
  h.Frame(750);
  EXPECT_EQ(h.panel[21], 0);
  h.settings.first.OutputIndex = 22;
  h.Frame(766);
  EXPECT_EQ(h.panel[22], 0);
}

}  // namespace

namespace {

// The sampling steps the tools show authors are the steps the channels take:
// with no delay and a source that changes on every 1 ms frame, a slot shows
// each sample on its frame, so its changes lie one step apart (one frame
// apart when the step is 0).
TEST(SamplingSteps, AreTheChannelsOwn) {
  for (const int32_t interval : {-1, 0, 1, 16, 100, 150, 333}) {
    Harness h;
    h.settings.notch.PowerIndex = 10;
    h.settings.notch.PowerSaveDataNumber = -1;
    h.settings.notch.Delay = 0;
    h.settings.notch.Interval = interval;
    h.settings.first.InputIndex = 20;
    h.settings.first.OutputIndex = 21;
    h.settings.first.SaveDataNumber = -1;
    h.settings.first.Delay = 0;
    h.settings.first.Interval = interval;
    std::vector<int32_t> changes[2];  // the frames at which slots 10 and 21 changed
    for (int32_t t = 1; t <= 4000; ++t) {
      h.state.latch.power = t;
      h.panel[20] = t;
      const int32_t before[] = {h.panel[10], h.panel[21]};
      h.Frame(t);
      if (h.panel[10] != before[0]) changes[0].push_back(t);
      if (h.panel[21] != before[1]) changes[1].push_back(t);
    }
    const int64_t steps[] = {std::max<int64_t>(NotchSamplingStep(interval), 1),
                             std::max<int64_t>(RelaySamplingStep(interval), 1)};
    for (int k = 0; k < 2; ++k) {
      ASSERT_GT(changes[k].size(), 3u) << interval;
      // From the second change on: the first may fall on the first edge.
      for (size_t i = 2; i < changes[k].size(); ++i) {
        EXPECT_EQ(changes[k][i] - changes[k][i - 1], steps[k])
            << (k == 0 ? "notch" : "relay") << ", interval " << interval;
      }
    }
  }
}

}  // namespace
