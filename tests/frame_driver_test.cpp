/*
 * Drives RunFrame through Harness one frame at a time and checks both the HandleCommand it returns
 * and the panel slots it writes. The reverser passes only while the latch reports the doors
 * closed, while brake and power pass unchanged from the first frame. Default settings write no
 * panel slot. Each of the four output channels writes only for the slot values 0 and 255 among
 * those tried, and a relay also needs a valid input slot.
 */
#include "plugin/frame_driver.h"

#include <gtest/gtest.h>

#include <climits>

#include "harness.h"

namespace {

TEST(FrameDriver, ReverserPassesOnlyWhileTheDoorsAreClosed) {
  Harness h;
  // A value-initialised latch replaces what InitModuleState set, so only the fields assigned below
  // differ from HandleLatch's defaults.
  h.state.latch = HandleLatch{};
  h.state.latch.brake = 2;
  h.state.latch.power = 3;
  h.state.latch.reverser = 1;
  HandleCommand c = h.Frame(0);  // doors open at load
  EXPECT_EQ(c.Brake, 2);
  EXPECT_EQ(c.Power, 3);
  EXPECT_EQ(c.Reverser, 0);
  EXPECT_EQ(c.ConstantSpeed, 0);

  h.state.latch.doorsClosed = true;
  EXPECT_EQ(h.Frame(16).Reverser, 1);
  h.state.latch.doorsClosed = false;  // the latched reverser is kept
  EXPECT_EQ(h.Frame(32).Reverser, 0);
  h.state.latch.doorsClosed = true;
  c = h.Frame(48);
  EXPECT_EQ(c.Reverser, 1);
  EXPECT_EQ(c.ConstantSpeed, 0);
}

TEST(FrameDriver, HandleValuesPassUnchangedAndAtOnce) {
  Harness h;
  h.state.latch.doorsClosed = true;
  for (int32_t v : {0, -1, 5, INT32_MIN, INT32_MAX}) {
    h.state.latch.brake = v;
    // Power is the negation done in unsigned arithmetic, which avoids signed overflow: 5 gives -5,
    // -1 gives 1, and INT32_MIN gives itself.
    h.state.latch.power = static_cast<int32_t>(0u - static_cast<uint32_t>(v));
    h.state.latch.reverser = v;
    // The frame time is v as well, so negative and extreme times are driven, and every value must
    // come out in that same frame.
    const HandleCommand c = h.Frame(v);
    EXPECT_EQ(c.Brake, v);
    EXPECT_EQ(c.Power, static_cast<int32_t>(0u - static_cast<uint32_t>(v)));
    EXPECT_EQ(c.Reverser, v);
  }
}

TEST(FrameDriver, DefaultSettingsLeaveThePanelUntouched) {
  Harness h;
  for (int i = 0; i < kPanelSlots; ++i) h.panel[i] = i * 7 - 300;
  const auto before = h.panel;
  SeedFromLatch(h.state);
  // Because t advances by 16, t % 1000 == 0 holds only at 0, 2000 and 4000. Power steps every 400
  // ms through 0 to 4 and brake every 700 ms through 0 to 7: at t=2000, power is 0 and brake is 2.
  h.Run(0, 5000, 16, 0, [&](int32_t t) {
    h.state.latch.power = (t / 400) % 5;
    h.state.latch.brake = (t / 700) % 8;
    if (t % 1000 == 0) SeedFromLatch(h.state);
  });
  EXPECT_EQ(h.panel, before);
}

struct SlotCase {
  int32_t slot;
  bool used;
};

TEST(FrameDriver, SlotSettingsTurnEveryChannelOnOrOff) {
  const SlotCase cases[] = {{-1, false},        {256, false}, {999, false},
                            {INT32_MIN, false}, {0, true},    {255, true}};
  for (const SlotCase& c : cases) {
    // Each channel writes its (due) starting or seeded entry into `slot`.
    for (int channel = 0; channel < 4; ++channel) {
      Harness h;
      h.state.latch.power = 3;
      h.state.latch.brake = 3;
      SeedFromLatch(h.state);
      int32_t* slot[] = {&h.settings.notch.PowerIndex, &h.settings.notch.BrakeIndex,
                         &h.settings.first.OutputIndex, &h.settings.second.OutputIndex};
      *slot[channel] = c.slot;
      h.settings.first.InputIndex = 1;
      h.settings.second.InputIndex = 1;
      h.panel.fill(kUntouched);
      // At 750 ms the two notch channels must write the seeded 3 and the relays 0, not the
      // kUntouched value that input slot 1 holds.
      h.Frame(750);
      const int32_t expected = channel < 2 ? 3 : 0;
      // c.used guards the unsigned index, so the panel is never read at an out-of-range slot.
      const bool written = c.used && h.panel[static_cast<uint32_t>(c.slot)] == expected;
      EXPECT_EQ(written, c.used) << "slot " << c.slot << " channel " << channel;
      if (!c.used) {
        for (int32_t v : h.panel) EXPECT_EQ(v, kUntouched);
      }
    }
  }
}

TEST(FrameDriver, RelayNeedsBothSlotsValid) {
  Harness h;
  // Input slot 999 makes the relay write nothing even though output slot 21 is valid.
  h.settings.first.InputIndex = 999;
  h.settings.first.OutputIndex = 21;
  h.Frame(800);
  EXPECT_EQ(h.panel[21], kUntouched);
  h.settings.first.InputIndex = 20;
  h.Frame(816);
  EXPECT_EQ(h.panel[21], 0);
}

}  // namespace
