#include "channels/timed_change_queue.h"

#include <cstddef>
#include <new>

namespace {

constexpr uint32_t kFirstCapacity = 16;
constexpr uint32_t kMaxCapacity = uint32_t{1} << 31;

void PopFront(TimedChangeQueue& q) noexcept {
  if (q.count >= 2 && QueueAt(q, 1).time < QueueAt(q, 0).time) --q.timeDescents;
  q.head = (q.head + 1) & static_cast<uint32_t>(q.ring.size() - 1);
  --q.count;
}

bool Grow(TimedChangeQueue& q) noexcept {
  const std::size_t capacity = q.ring.empty() ? kFirstCapacity : q.ring.size() * 2;
  if (capacity > kMaxCapacity) return false;
  try {
    std::vector<TimedChange> bigger(capacity);
    for (uint32_t i = 0; i < q.count; ++i) bigger[i] = QueueAt(q, i);
    q.ring.swap(bigger);
    q.head = 0;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool AppendChange(TimedChangeQueue& q, int32_t time, int32_t value) noexcept {
  if (q.count == q.ring.size() && !Grow(q)) return false;
  if (q.count > 0 && time < QueueAt(q, q.count - 1).time) ++q.timeDescents;
  q.ring[(q.head + q.count) & (q.ring.size() - 1)] = TimedChange{time, value};
  ++q.count;
  return true;
}

void ReleaseDue(TimedChangeQueue& q, int32_t now, int32_t delay, int32_t keep,
                int32_t& slot) noexcept {
  const uint32_t keepCount = static_cast<uint32_t>(keep);
  for (uint32_t i = 0; i < q.count; ++i) {
    const TimedChange& entry = QueueAt(q, i);
    if (AgeOf(now, entry.time) >= delay) {
      slot = entry.value;
      if (q.count > keepCount) PopFront(q);
    }
  }
}
