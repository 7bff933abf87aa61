#include "channels/timed_change_queue.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "harness.h"

namespace {

struct ReleaseCase {
  const char* name;
  EntryList entries;
  int32_t now;
  int32_t delay;
  int32_t keep;
  int32_t slotAfter;  // kUntouched: nothing written
  EntryList remaining;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

TimedChangeQueue QueueOf(const EntryList& entries) {
  TimedChangeQueue q;
  for (auto [time, value] : entries) EXPECT_TRUE(q.AppendChange(time, value));
  return q;
}

const ReleaseCase kReleaseCases[] = {
    {"EmptyQueueWritesNothing", {}, 1000, 750, 1, kUntouched, {}},
    {"NotYetDueWritesNothing", {{100, 2}}, 849, 750, 1, kUntouched, {{100, 2}}},
    {"ExactlyAsOldAsTheDelayIsDue", {{100, 2}}, 850, 750, 1, 2, {{100, 2}}},
    // Keep 1: 2 is written and leaves, and 3, due too, slides to the front
    // behind the position; the next pass writes it and keeps it.
    {"DueEntryThatSlidForwardWaitsForTheNextPass",
     {{100, 2}, {150, 3}},
     950,
     750,
     1,
     2,
     {{150, 3}}},
    {"LastEntryIsWrittenAndKeptDownToTheKeepCount", {{150, 3}}, 966, 750, 1, 3, {{150, 3}}},
    // Keep 0, a, b, c all due: a is written and leaves, b slides to the front
    // unvisited, c is written and b leaves; the next pass drains c.
    {"KeepZeroLeavesTheLastEntryVisitedForTheNextPass",
     {{0, 'a'}, {0, 'b'}, {0, 'c'}},
     0,
     0,
     0,
     'c',
     {{0, 'c'}}},
    {"KeepZeroDrainsTheQueue", {{0, 'c'}}, 0, 0, 0, 'c', {}},
    // Position advances after a removal: value 2 slides to the front, is
    // skipped, and is then removed without ever being written.
    {"SlidEntryIsSkippedAndRemovedUnwritten",
     {{0, 1}, {10, 2}, {20, 3}, {30, 4}},
     1000,
     0,
     0,
     3,
     {{20, 3}, {30, 4}}},
    {"KeepMinusOneNeverTrims",
     {{0, 1}, {10, 2}, {20, 3}},
     1000,
     0,
     -1,
     3,
     {{0, 1}, {10, 2}, {20, 3}}},
    {"KeepCountBoundsTrimming", {{0, 1}, {10, 2}, {20, 3}}, 1000, 0, 2, 3, {{10, 2}, {20, 3}}},
    {"EntriesNotYetDueAreNeverRemoved", {{0, 1}, {900, 2}}, 1000, 750, 0, 1, {{900, 2}}},
    // After the clock went back, a front entry that is not due goes when a
    // later due entry is visited.
    {"ClockWentBackRemovesUndueFront", {{500, 1}, {100, 2}}, 860, 750, 1, 2, {{100, 2}}},
    {"NegativeAgeIsDueForNegativeDelay", {{1000, 7}}, 900, -100, 1, 7, {{1000, 7}}},
    {"NegativeAgeIsNotDueForZeroDelay", {{1000, 7}}, 900, 0, 1, kUntouched, {{1000, 7}}},
    // Ages wrap in 32 bits, with no signed overflow.
    {"AgeWrapsForwardAcrossTheLimit", {{INT32_MAX, 5}}, INT32_MIN, 1, 1, 5, {{INT32_MAX, 5}}},
    {"AgeWrapsNegativeAcrossTheLimit",
     {{INT32_MIN, 5}},
     INT32_MAX,
     0,
     1,
     kUntouched,
     {{INT32_MIN, 5}}},
    {"HugeDelayAtTheLimits",
     {{INT32_MIN, 5}},
     INT32_MAX,
     INT32_MAX,
     1,
     kUntouched,
     {{INT32_MIN, 5}}},
};

class ReleaseDueTable : public testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseDueTable, WritesAndTrimsExactly) {
  const ReleaseCase& c = GetParam();
  TimedChangeQueue q = QueueOf(c.entries);
  int32_t slot = kUntouched;
  q.ReleaseDue(c.now, c.delay, c.keep, slot);
  EXPECT_EQ(slot, c.slotAfter);
  EXPECT_EQ(Entries(q), c.remaining);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseDueTable, testing::ValuesIn(kReleaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimedChangeQueue, DueEntryIsWrittenOnEveryFrameWhileItStays) {
  TimedChangeQueue q = QueueOf({{0, 4}});
  for (int32_t now = 750; now < 800; now += 16) {
    int32_t slot = kUntouched;
    q.ReleaseDue(now, 750, 6, slot);
    EXPECT_EQ(slot, 4) << now;
  }
}

// The table starts each pass from a fresh queue; here one queue goes through
// the keep-1 and keep-0 passes above in turn, its ring wrapping, drains to
// empty and is used again, as a channel's queue is for the life of the
// module.
TEST(TimedChangeQueue, OneQueueTrimsWrapsDrainsAndIsUsedAgain) {
  TimedChangeQueue q = QueueOf({{100, 2}, {150, 3}});
  int32_t slot = kUntouched;
  q.ReleaseDue(950, 750, 1, slot);
  EXPECT_EQ(slot, 2);
  q.ReleaseDue(966, 750, 1, slot);
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(Entries(q), (EntryList{{150, 3}}));
  for (int32_t v : {'a', 'b', 'c'}) ASSERT_TRUE(q.AppendChange(2000, v));
  // 3 is written and leaves, a slides to the front unvisited, b is written
  // and a leaves: the wrapped ring keeps b and c.
  q.ReleaseDue(2000, 0, 0, slot);
  EXPECT_EQ(slot, 'b');
  EXPECT_EQ(Entries(q), (EntryList{{2000, 'b'}, {2000, 'c'}}));
  q.ReleaseDue(2000, 0, 0, slot);
  q.ReleaseDue(2000, 0, 0, slot);
  EXPECT_EQ(Entries(q), EntryList{});
  EXPECT_EQ(slot, 'c');
  ASSERT_TRUE(q.AppendChange(3000, 9));
  q.ReleaseDue(3000, 0, 0, slot);
  EXPECT_EQ(slot, 9);
}

TEST(TimedChangeQueue, GrowsPastItsRingAndKeepsOrderAfterWrapping) {
  TimedChangeQueue q;
  EntryList expected;
  int32_t slot = 0;
  // Interleave removals and appends so the ring's front moves before it grows.
  for (int32_t i = 0; i < 100; ++i) {
    ASSERT_TRUE(q.AppendChange(i, i));
    expected.emplace_back(i, i);
    if (i % 3 == 0) {
      q.ReleaseDue(i, 0, static_cast<int32_t>(q.Size()) - 1, slot);
      expected.erase(expected.begin());
    }
  }
  EXPECT_EQ(Entries(q), expected);
}

}  // namespace
