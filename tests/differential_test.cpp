// The real queue and frame driver against a literal transcription of them,
// on many random runs with fixed seeds: every slot write and every queue must
// come out the same.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "harness.h"
#include "reference/literal_module.h"

namespace {

// Pairs times[i] with values[i] in order, so the literal queue's two vectors compare with the real
// queue's entries; the two stay the same length because every append pushes to both.
EntryList Entries(const literal::Queue& q) {
  EntryList out;
  for (size_t i = 0; i < q.times.size(); ++i) out.emplace_back(q.times[i], q.values[i]);
  return out;
}

struct Random {
  std::mt19937 engine;
  explicit Random(uint32_t seed) : engine(seed) {}
  // Both ends are inclusive, so OneIn(40) is true with chance 1 in 40.
  int32_t Between(int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(engine);
  }
  bool OneIn(int n) { return Between(1, n) == 1; }
  int32_t Pick(std::initializer_list<int32_t> values) {
    return values.begin()[Between(0, static_cast<int32_t>(values.size()) - 1)];
  }
};

// Clock times: mostly increasing in frame steps, sometimes set back or
// jumping across the 32-bit limits.
int32_t NextTime(Random& r, int32_t t) {
  if (r.OneIn(40)) return r.Pick({INT32_MIN, INT32_MIN + 5, INT32_MAX - 5, INT32_MAX, 0, -1000});
  // The arithmetic goes through uint32_t, so stepping back from INT32_MIN + 5 by 10 wraps round to
  // INT32_MAX - 4 instead of overflowing a signed value.
  if (r.OneIn(25)) return static_cast<int32_t>(static_cast<uint32_t>(t) - r.Between(1, 2000));
  // Forward steps of 0 to 40 ms wrap the same way past INT32_MAX.
  return static_cast<int32_t>(static_cast<uint32_t>(t) + r.Between(0, 40));
}

TEST(Differential, ReleasePassMatchesTheLiteralPass) {
  // With fixed seeds, the seed in a failure message replays that exact run.
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    Random r(seed);
    TimedChangeQueue fast;
    literal::Queue slow;
    // Start times near the limits let the clock wrap within a run's 200 frames.
    int32_t t = r.Pick({0, INT32_MAX - 3000, INT32_MIN, -500});
    auto pickDelay = [&] { return r.Pick({-100, -1, 0, 1, 16, 300, 750, INT32_MAX, INT32_MIN}); };
    auto pickKeep = [&] { return r.Pick({-1, 0, 1, 2, 4, 9, 100, INT32_MIN}); };
    int32_t delay = pickDelay();
    int32_t keep = pickKeep();
    // Both slots start at the same value, so even the first frame's comparison means something.
    int32_t fastSlot = kUntouched, slowSlot = kUntouched;
    for (int frame = 0; frame < 200; ++frame) {
      if (r.OneIn(40)) delay = pickDelay();  // a settings reload
      if (r.OneIn(40)) keep = pickKeep();
      t = NextTime(r, t);
      const int appends = r.OneIn(3) ? r.Between(1, 4) : 0;
      for (int k = 0; k < appends; ++k) {
        // One append in ten is stamped with a time other than the frame's, out of order with the
        // rest.
        const int32_t at = r.OneIn(10) ? NextTime(r, t) : t;
        const int32_t value = r.Between(-5, 5);
        // The literal queue refuses nothing, so any refusal by the real queue fails the test.
        ASSERT_TRUE(fast.AppendChange(at, value));
        slow.times.push_back(at);
        slow.values.push_back(value);
      }
      fast.ReleaseDue(t, delay, keep, fastSlot);
      literal::ReleaseDue(slow, t, delay, keep, slowSlot);
      ASSERT_EQ(fastSlot, slowSlot) << "seed " << seed << " frame " << frame;
      ASSERT_EQ(::Entries(fast), Entries(slow)) << "seed " << seed << " frame " << frame;
    }
  }
}

TEST(Differential, FrameDriverMatchesTheLiteralFrame) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    Random r(seed);
    Harness h;
    literal::Module m;
    std::array<int32_t, kPanelSlots> panel;
    panel.fill(0);
    h.panel = panel;
    // Indices include negative and large values, as well as ones inside the panel.
    auto slot = [&] { return r.Pick({-1, 0, 1, 2, 3, 255, 256, 999}); };
    literal::Settings ls;
    auto reconfigure = [&] {
      NotchValue& notch = h.settings.notch;
      notch.PowerIndex = slot();
      notch.BrakeIndex = slot();
      notch.PowerSaveDataNumber = r.Pick({-1, 0, 1, 6});
      notch.BrakeSaveDataNumber = r.Pick({-1, 0, 2, 9});
      notch.Delay = r.Pick({-50, 0, 48, 750});
      notch.Interval = r.Pick({-1, 0, 16, 50, 150});
      for (PanelValue* relay : {&h.settings.first, &h.settings.second}) {
        relay->InputIndex = slot();
        relay->OutputIndex = slot();
        relay->SaveDataNumber = r.Pick({-1, 0, 1, 4});
        relay->Delay = r.Pick({-50, 0, 100, 750});
        relay->Interval = r.Pick({-1, 0, 32, 150});
      }
      // The literal settings are rebuilt after each reconfigure, so both sides see the same
      // settings.
      ls = literal::SettingsOf(h.settings);
    };
    reconfigure();
    int32_t t = r.Pick({0, -3000, INT32_MAX - 20000});
    for (int frame = 0; frame < 600; ++frame) {
      if (r.OneIn(150)) reconfigure();
      // Each input is set on both sides in one assignment, so they never differ.
      if (r.OneIn(20)) m.power = h.state.latch.power = r.Between(0, 5);
      if (r.OneIn(25)) m.brake = h.state.latch.brake = r.Between(0, 8);
      if (r.OneIn(60)) m.reverser = h.state.latch.reverser = r.Between(-1, 1);
      if (r.OneIn(60)) m.doorsClosed = h.state.latch.doorsClosed = !m.doorsClosed;
      if (r.OneIn(100)) {
        // Both sides are reset together, keeping their states in step.
        literal::Initialize(m);
        SeedFromLatch(h.state);
      }
      if (r.OneIn(4)) {
        const int s = r.Between(0, 5);
        // The same random value goes into both panels before the frame.
        h.panel[s] = panel[s] = r.Between(-3, 3);
      }
      t = NextTime(r, t);
      const HandleCommand a = h.Frame(t);
      // The literal frame writes into `panel`, which is then compared with the harness's own
      // panel.
      const HandleCommand b = literal::Elapse(m, ls, t, panel.data());
      ASSERT_EQ(a.Brake, b.Brake);
      ASSERT_EQ(a.Power, b.Power);
      ASSERT_EQ(a.Reverser, b.Reverser);
      ASSERT_EQ(a.ConstantSpeed, b.ConstantSpeed);
      ASSERT_EQ(h.panel, panel) << "seed " << seed << " frame " << frame << " time " << t;
    }
  }
}

}  // namespace
