#include "channels/timed_change_queue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr uint32_t kFirstCapacity = 16;
constexpr uint32_t kMaxCapacity = uint32_t{1} << 31;

}  // namespace

void TimedChangeQueue::PopFront() noexcept {
  if (count_ >= 2 && At(1).time < At(0).time) --timeDescents_;
  head_ = (head_ + 1) & mask_;
  --count_;
  settled_.valid = false;
}

// Rare (the ring doubles), so kept out of the frame path. Any failure to get
// the memory (bad_alloc, or a length the vector refuses) leaves the queue as
// it was.
[[gnu::noinline]] bool TimedChangeQueue::Grow() noexcept {
  const std::size_t capacity = ring_.empty() ? kFirstCapacity : ring_.size() * 2;
  if (capacity > kMaxCapacity) return false;
  try {
    std::vector<TimedChange> bigger(capacity);
    for (uint32_t i = 0; i < count_; ++i) bigger[i] = At(i);
    ring_.swap(bigger);
  } catch (...) {
    return false;
  }
  mask_ = static_cast<uint32_t>(capacity - 1);
  head_ = 0;
  return true;
}

bool TimedChangeQueue::AppendChange(int32_t time, int32_t value) noexcept {
  if (count_ == ring_.size() && !Grow()) return false;
  if (count_ > 0 && time < At(count_ - 1).time) ++timeDescents_;
  ring_[(head_ + count_) & mask_] = TimedChange{time, value};
  ++count_;
  settled_.valid = false;
  return true;
}

// With times in order and no age wrapping, ages fall from front to back, so
// the due entries are a prefix. Its length, searched from the back, where the
// few entries younger than the delay are: the cost follows their number, not
// the queue's length. Needs the back entry not due.
[[gnu::noinline]] uint32_t TimedChangeQueue::DuePrefix(int32_t now, int32_t delay) const noexcept {
  auto due = [&](uint32_t i) { return AgeOf(now, At(i).time) >= delay; };
  // Gallop from the back until a due entry turns up: entry `notDue` is not
  // due, every entry before `first` is.
  uint32_t notDue = count_ - 1;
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

// The pass exactly as defined, visiting every entry: for a clock that went
// back, or ages that wrap.
[[gnu::noinline]] void TimedChangeQueue::ReleaseVisitingEach(int32_t now, int32_t delay,
                                                             int32_t keep, int32_t& slot) noexcept {
  settled_.valid = false;
  const uint32_t keepCount = static_cast<uint32_t>(keep);
  for (uint32_t i = 0; i < count_; ++i) {
    const TimedChange& entry = At(i);
    if (AgeOf(now, entry.time) >= delay) {
      slot = entry.value;
      if (count_ > keepCount) PopFront();
    }
  }
}

void TimedChangeQueue::ReleaseDue(int32_t now, int32_t delay, int32_t keep,
                                  int32_t& slot) noexcept {
  const SettledPass& settled = settled_;
  if (settled.valid && delay == settled.delay && keep == settled.keep && now >= settled.from &&
      now <= settled.until) {
    if (settled.writes) slot = settled.value;
    return;
  }
  const uint32_t count = count_;
  if (count == 0) return;

  // With times in order the front is the oldest entry and the back the
  // youngest; when neither age leaves 32 bits, no age wraps. Otherwise (the
  // clock went back, or an age wraps) only visiting every entry will do.
  const int64_t oldest = int64_t{now} - At(0).time;
  const int64_t youngest = int64_t{now} - At(count - 1).time;
  if (timeDescents_ != 0 || oldest > INT32_MAX || youngest < INT32_MIN) {
    ReleaseVisitingEach(now, delay, keep, slot);
    return;
  }

  // What visiting does to a due prefix of d entries: while it removes, it
  // writes entries 0, 2, 4, ... (each removal slides the next entry under the
  // advancing position), so it removes m = min(ceil(d / 2), count - keep)
  // entries; it then writes the rest of the prefix one by one. The last
  // write is entry d - 1 if the removals stopped short of the prefix's end,
  // else entry 2m - 2.
  const uint32_t d = youngest >= delay ? count : DuePrefix(now, delay);
  const uint32_t keepCount = static_cast<uint32_t>(keep);
  const uint32_t excess = count > keepCount ? count - keepCount : 0;
  const uint32_t m = d == 0 ? 0 : std::min((d + 1) / 2, excess);
  if (d != 0) slot = At(2 * m < d ? d - 1 : 2 * m - 2).value;
  if (m != 0) {
    // Removing m from the front keeps the times in order (no descents).
    head_ = (head_ + m) & mask_;
    count_ = count - m;
    settled_.valid = false;
    return;
  }
  // Nothing was trimmed, and ages only grow: the next pass can differ only
  // once entry d falls due, or once the oldest age would leave 32 bits.
  int64_t until = int64_t{At(0).time} + INT32_MAX;
  if (d < count) until = std::min(until, int64_t{At(d).time} + delay - 1);
  settled_ = SettledPass{.valid = true,
                         .writes = d != 0,
                         .delay = delay,
                         .keep = keep,
                         .from = now,
                         .until = static_cast<int32_t>(std::min<int64_t>(until, INT32_MAX)),
                         .value = slot};
}
