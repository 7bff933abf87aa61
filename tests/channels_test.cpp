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

TEST(NotchChannels, FramesWithinOnePhaseDoNotSample) {
  Harness h;
  h.settings.notch.PowerIndex = 10;
  SeedFromLatch(h.state);
  h.Run(0, 96, 16, 10);
  h.state.latch.power = 3;
  for (int32_t t : {112, 128, 144}) {
    h.Frame(t);
    EXPECT_EQ(h.state.notches.sampling.sampledPower, 0) << t;
  }
  h.Frame(160);
  EXPECT_EQ(h.state.notches.sampling.sampledPower, 3);
  EXPECT_EQ(Entries(h.state.notches.power), (EntryList{{0, 0}, {160, 3}}));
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
    EXPECT_EQ(h.state.notches.sampling.phase, 1) << interval;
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
  EXPECT_TRUE(Entries(h.state.notches.power).empty());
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

TEST(NotchChannels, SeedingAppendsBrakeThenPowerWithTheLastFrameTime) {
  Harness h;
  EXPECT_TRUE(Entries(h.state.notches.power).empty());
  EXPECT_TRUE(Entries(h.state.notches.brake).empty());
  h.state.latch.brake = 7;
  h.state.latch.power = 2;
  SeedFromLatch(h.state);  // before any frame: time 0
  h.Frame(480);
  h.state.latch.brake = 8;
  const NotchSampling before = h.state.notches.sampling;
  SeedFromLatch(h.state);
  EXPECT_EQ(Entries(h.state.notches.brake), (EntryList{{0, 7}, {480, 8}}));
  EXPECT_EQ(Entries(h.state.notches.power), (EntryList{{0, 2}, {480, 2}}));
  // Seeding touches no sampled value.
  EXPECT_EQ(h.state.notches.sampling.sampledBrake, before.sampledBrake);
  EXPECT_EQ(h.state.notches.sampling.previousSampledBrake, before.previousSampledBrake);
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
    const PanelRelayChannel& c = second ? h.state.secondRelay : h.state.firstRelay;
    EXPECT_EQ(Entries(c.queue), (EntryList{{0, 0}, {160, 5}}));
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

TEST(RelayChannels, NonPositiveIntervalFollowsThePanelEveryFrame) {
  Harness h;
  h.settings.first.InputIndex = 20;
  h.settings.first.OutputIndex = 21;
  h.settings.first.Delay = 0;
  h.settings.first.Interval = 0;
  const auto seen = h.Run(0, 160, 16, 21, [&](int32_t t) { h.panel[20] = t / 16; });
  for (auto [t, v] : seen) EXPECT_EQ(v, t / 16) << t;
  EXPECT_EQ(h.state.firstRelay.phase, 0);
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
  // the snapshot at 464 reads that 0 back before (160, 7) falls due.
  h.Run(0, 464, 16, 20);
  EXPECT_EQ(Entries(h.state.firstRelay.queue), (EntryList{{0, 0}, {160, 7}, {464, 0}}));
  EXPECT_EQ(h.panel[20], 7);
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
// with a source that changes on every 1 ms frame, consecutive queued changes
// lie one step apart (one frame apart when the step is 0).
TEST(SamplingSteps, AreTheChannelsOwn) {
  for (const int32_t interval : {-1, 0, 1, 16, 100, 150, 333}) {
    Harness h;
    h.settings.notch.PowerIndex = 10;
    h.settings.notch.PowerSaveDataNumber = -1;
    h.settings.notch.Delay = INT32_MAX;
    h.settings.notch.Interval = interval;
    h.settings.first.InputIndex = 20;
    h.settings.first.OutputIndex = 21;
    h.settings.first.SaveDataNumber = -1;
    h.settings.first.Delay = INT32_MAX;
    h.settings.first.Interval = interval;
    h.Run(1, 4000, 1, 10, [&](int32_t t) {
      h.state.latch.power = t;
      h.panel[20] = t;
    });
    const int64_t notchStep = std::max<int64_t>(NotchSamplingStep(interval), 1);
    const int64_t relayStep = std::max<int64_t>(RelaySamplingStep(interval), 1);
    for (const auto& [queue, step] : {std::pair{&h.state.notches.power, notchStep},
                                      std::pair{&h.state.firstRelay.queue, relayStep}}) {
      ASSERT_GT(queue->Size(), 3u) << interval;
      for (uint32_t i = 2; i < queue->Size(); ++i) {
        EXPECT_EQ(queue->At(i).time - queue->At(i - 1).time, step) << "interval " << interval;
      }
    }
  }
}

}  // namespace
