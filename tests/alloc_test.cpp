// Allocation behaviour of the frame path, seen through a counting global
// allocator that can also be told to fail. A binary of its own, since it
// replaces operator new for everything linked into it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "harness.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_failAllocations{false};
}  // namespace

void* operator new(std::size_t size) {
  if (g_failAllocations.load()) throw std::bad_alloc();
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void EnableAllChannels(PluginSettings& s) {
  s.notch.PowerIndex = 10;
  s.notch.BrakeIndex = 11;
  s.first.InputIndex = 20;
  s.first.OutputIndex = 21;
  s.second.InputIndex = 21;
  s.second.OutputIndex = 22;
}

TEST(Allocation, FramesThatAppendNothingAllocateNothing) {
  Harness h;
  EnableAllChannels(h.settings);
  SeedFromLatch(h.state);
  // Warm up with changes on every channel.
  h.Run(0, 4000, 16, 0, [&](int32_t t) {
    h.state.latch.power = (t / 500) % 4;
    h.state.latch.brake = (t / 700) % 6;
    h.panel[20] = t / 900;
  });
  const long before = g_allocations.load();
  for (int32_t t = 4016; t < 200000; t += 16) h.Frame(t);  // nothing changes any more
  EXPECT_EQ(g_allocations.load(), before);
}

TEST(Allocation, QueueThatCannotGrowDropsTheChange) {
  TimedChangeQueue q;
  for (int32_t n = 0; n == 0 || q.Size() < q.Capacity(); ++n) {
    ASSERT_TRUE(q.AppendChange(n, n));
  }
  const EntryList full = Entries(q);

  g_failAllocations = true;
  const bool appended = q.AppendChange(1000, 1000);
  g_failAllocations = false;
  EXPECT_FALSE(appended);
  EXPECT_EQ(Entries(q), full);

  EXPECT_TRUE(q.AppendChange(1001, 1001));
  EXPECT_EQ(q.At(q.Size() - 1).value, 1001);
}

TEST(Allocation, FrameWithoutMemoryDropsOneChangeAndCarriesOn) {
  Harness h;
  EnableAllChannels(h.settings);
  h.settings.notch.PowerSaveDataNumber = -1;  // never trim: the queue must grow
  h.settings.notch.Delay = 0;
  h.settings.notch.Interval = 0;
  int32_t t = 0;
  while (h.state.notches.power.Size() < h.state.notches.power.Capacity() ||
         h.state.notches.power.Size() == 0) {
    h.state.latch.power = (t / 16) % 2 + 1;
    h.Frame(t += 16);
  }
  const uint32_t size = h.state.notches.power.Size();
  const int32_t shown = h.panel[10];

  g_failAllocations = true;
  h.state.latch.power = 9;
  const HandleCommand c = h.Frame(t += 16);
  g_failAllocations = false;
  EXPECT_EQ(c.Power, 9);
  EXPECT_EQ(h.state.notches.power.Size(), size);
  EXPECT_EQ(h.panel[10], shown);  // the change to 9 was dropped

  h.state.latch.power = 4;
  h.Frame(t += 16);
  EXPECT_EQ(h.panel[10], 4);
}

}  // namespace
