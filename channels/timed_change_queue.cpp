#include "channels/timed_change_queue.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace {

constexpr uint32_t kFirstCapacity = 16;
constexpr uint32_t kMaxCapacity = uint32_t{1} << 31;

void PopFront(TimedChangeQueue& q) noexcept {
  if (q.count >= 2 && QueueAt(q, 1).time < QueueAt(q, 0).time) --q.timeDescents;
  q.head = (q.head + 1) & q.mask;
  --q.count;
}

// Rare (the ring doubles), so kept out of the frame path.
[[gnu::noinline]] bool Grow(TimedChangeQueue& q) noexcept {
  const std::size_t capacity = q.ring.empty() ? kFirstCapacity : q.ring.size() * 2;
  if (capacity > kMaxCapacity) return false;
  try {
    std::vector<TimedChange> bigger(capacity);
    for (uint32_t i = 0; i < q.count; ++i) bigger[i] = QueueAt(q, i);
    q.ring.swap(bigger);
    q.mask = static_cast<uint32_t>(capacity - 1);
    q.head = 0;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool AppendChange(TimedChangeQueue& q, int32_t time, int32_t value) noexcept {
  if (q.count == q.ring.size() && !Grow(q)) return false;
  q.settled.valid = false;
  if (q.count > 0 && time < QueueAt(q, q.count - 1).time) ++q.timeDescents;
  q.ring[(q.head + q.count) & q.mask] = TimedChange{time, value};
  ++q.count;
  return true;
}

// With times in order and no age wrapping, ages fall from front to back, so
// the due entries are a prefix. Its length, searched from the back, where the
// few entries younger than the delay are: the cost follows their number, not
// the queue's length.
[[gnu::noinline]] uint32_t DuePrefix(const TimedChangeQueue& q, int32_t now,
                                     int32_t delay) noexcept {
  auto due = [&](uint32_t i) { return AgeOf(now, QueueAt(q, i).time) >= delay; };
  // Gallop from the back until a due entry turns up: entry `notDue` is not
  // due, every entry before `first` is.
  uint32_t notDue = q.count - 1;
  uint32_t first = 0;
  for (uint32_t step = 1; step <= notDue; step *= 2) {
    if (due(notDue - step)) {
      first = notDue - step + 1;
      break;
    }
    notDue -= step;
  }
  // Then halve [first, notDue] without branching on the answers.
  uint32_t length = notDue - first + 1;
  while (length > 1) {
    const uint32_t half = length / 2;
    first = due(first + half - 1) ? first + half : first;
    length -= half;
  }
  return first;
}

[[gnu::noinline]] void ReleaseVisitingEach(TimedChangeQueue& q, int32_t now, int32_t delay,
                                           int32_t keep, int32_t& slot) noexcept {
  q.settled.valid = false;
  const uint32_t keepCount = static_cast<uint32_t>(keep);
  for (uint32_t i = 0; i < q.count; ++i) {
    const TimedChange& entry = QueueAt(q, i);
    if (AgeOf(now, entry.time) >= delay) {
      slot = entry.value;
      if (q.count > keepCount) PopFront(q);
    }
  }
}
