// TimedChangeQueue: the delay line inside every display channel.
//
// A channel appends (frame time, value) each time the value it watches
// changes; every frame the release pass writes the due entries it visits into
// the channel's panel slot and trims history beyond the keep count. Each
// channel owns its queue; all calls come from the host's simulation thread
// ([frame], or [host] for the seeding done by Initialize).
//
// Storage is a ring that only grows, so removing from the front is O(1) and
// never frees. When the ring cannot grow (memory exhausted) the change being
// appended is dropped: the queue keeps what it had, the display skips that
// one step, and nothing is thrown to the host.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

struct TimedChange {
  int32_t time;  // frame time at which the change was seen, ms
  int32_t value;
};

// What a pass that trimmed nothing proves about the passes after it: until
// the queue changes, the delay or keep count changes, or the clock leaves
// [from, until] (by going back, by reaching the time the next entry falls due,
// or by going so far that an age could wrap), every pass ends the same way:
// writing `value`, or nothing when `writes` is false.
struct SettledPass {
  bool valid = false;
  bool writes = false;
  int32_t delay = 0;
  int32_t keep = 0;
  int32_t from = 0;
  int32_t until = 0;
  int32_t value = 0;
};

struct TimedChangeQueue {
  std::vector<TimedChange> ring;  // its size is the capacity: 0 or a power of two
  uint32_t mask = 0;              // capacity - 1, once there is a ring
  uint32_t head = 0;              // ring index of the front entry
  uint32_t count = 0;
  // Neighbouring pairs whose time goes back (the host's clock was set back).
  // While there are none and no age wraps, the due entries form a prefix.
  uint32_t timeDescents = 0;
  SettledPass settled;
};

// Age of an entry in wrapping 32-bit arithmetic: a clock set back far enough
// turns a huge age negative, exactly as the host's integers do.
// Does not allocate.
inline int32_t AgeOf(int32_t now, int32_t time) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(time));
}

inline uint32_t QueueSize(const TimedChangeQueue& q) noexcept { return q.count; }

// Entry i counted from the front. Does not allocate.
inline const TimedChange& QueueAt(const TimedChangeQueue& q, uint32_t i) noexcept {
  return q.ring.data()[(q.head + i) & q.mask];
}

// Adds (time, value) at the back. Returns false, and leaves the queue as it
// was, when the ring is full and cannot grow.
// May allocate (appends one entry; the ring doubles when full).
bool AppendChange(TimedChangeQueue& q, int32_t time, int32_t value) noexcept;

// The release pass as defined, visiting every entry front to back. Used
// when the clock went back or an age wraps. Does not allocate.
void ReleaseVisitingEach(TimedChangeQueue& q, int32_t now, int32_t delay, int32_t keep,
                         int32_t& slot) noexcept;

// With times in order, no age wrapping and the back entry not due: how many
// entries from the front are due. Searches from the back, where the few
// entries younger than the delay are, so its cost follows their number, not
// the queue's length. Does not allocate.
uint32_t DuePrefix(const TimedChangeQueue& q, int32_t now, int32_t delay) noexcept;

// The release pass. Visits the entries front to back with a position that
// advances after every visit, removal or not. A visited entry is due when its
// age (wrapping) is at least `delay` (signed); a due entry's value is written
// to `slot`, and while the queue holds more than `keep` entries (both read as
// unsigned, so -1 never trims and 0 drains) the front entry is removed. The
// slot is left alone when nothing is due.
// Does not allocate. Usually a few comparisons: a pass that trims nothing
// remembers until when its outcome holds. Otherwise, while the times run in
// order, its cost follows the number of entries not yet due, not the queue's
// length; after the clock went back it visits every entry.
inline void ReleaseDue(TimedChangeQueue& q, int32_t now, int32_t delay, int32_t keep,
                       int32_t& slot) noexcept {
  const SettledPass& settled = q.settled;
  if (settled.valid && delay == settled.delay && keep == settled.keep && now >= settled.from &&
      now <= settled.until) {
    if (settled.writes) slot = settled.value;
    return;
  }
  const uint32_t count = q.count;
  if (count == 0) return;
  const TimedChange* ring = q.ring.data();
  const uint32_t head = q.head;
  const uint32_t mask = q.mask;

  // With times in order the front is the oldest entry and the back the
  // youngest; when neither age leaves 32 bits, no age wraps. Otherwise (the
  // clock went back, or an age wraps) only visiting every entry will do.
  const int64_t oldest = int64_t{now} - ring[head].time;
  const int64_t youngest = int64_t{now} - ring[(head + count - 1) & mask].time;
  if (q.timeDescents != 0 || oldest > INT32_MAX || youngest < INT32_MIN) {
    ReleaseVisitingEach(q, now, delay, keep, slot);
    return;
  }

  // What visiting does to a due prefix of d entries: while it removes, it
  // writes entries 0, 2, 4, ... (each removal slides the next entry under the
  // advancing position), so it removes m = min(ceil(d / 2), count - keep)
  // entries; it then writes the rest of the prefix one by one. The last
  // write is entry d - 1 if the removals stopped short of the prefix's end,
  // else entry 2m - 2.
  const uint32_t d = youngest >= delay ? count : DuePrefix(q, now, delay);
  const uint32_t keepCount = static_cast<uint32_t>(keep);
  const uint32_t excess = count > keepCount ? count - keepCount : 0;
  const uint32_t m = d == 0 ? 0 : std::min((d + 1) / 2, excess);
  if (d != 0) slot = ring[(head + (2 * m < d ? d - 1 : 2 * m - 2)) & mask].value;
  if (m != 0) {
    q.head = (head + m) & mask;
    q.count = count - m;
    q.settled.valid = false;
    return;
  }
  // Nothing was trimmed, and ages only grow: the next pass can differ only
  // once entry d falls due, or once the oldest age would leave 32 bits.
  int64_t until = int64_t{ring[head].time} + INT32_MAX;
  if (d < count) until = std::min(until, int64_t{ring[(head + d) & mask].time} + delay - 1);
  q.settled = SettledPass{.valid = true,
                          .writes = d != 0,
                          .delay = delay,
                          .keep = keep,
                          .from = now,
                          .until = static_cast<int32_t>(std::min<int64_t>(until, INT32_MAX)),
                          .value = slot};
}
