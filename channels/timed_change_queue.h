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

#include <cstdint>
#include <vector>

struct TimedChange {
  int32_t time;  // frame time at which the change was seen, ms
  int32_t value;
};

struct TimedChangeQueue {
  std::vector<TimedChange> ring;  // its size is the capacity: 0 or a power of two
  uint32_t head = 0;              // ring index of the front entry
  uint32_t count = 0;
  // Neighbouring pairs whose time goes back (the host's clock was set back).
  // While there are none and no age wraps, the due entries form a prefix.
  uint32_t timeDescents = 0;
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
  return q.ring[(q.head + i) & (q.ring.size() - 1)];
}

// Adds (time, value) at the back. Returns false, and leaves the queue as it
// was, when the ring is full and cannot grow.
// May allocate (appends one entry; the ring doubles when full).
bool AppendChange(TimedChangeQueue& q, int32_t time, int32_t value) noexcept;

// The release pass. Visits the entries front to back with a position that
// advances after every visit, removal or not. A visited entry is due when its
// age (wrapping) is at least `delay` (signed); a due entry's value is written
// to `slot`, and while the queue holds more than `keep` entries (both read as
// unsigned, so -1 never trims and 0 drains) the front entry is removed. The
// slot is left alone when nothing is due.
// Does not allocate.
void ReleaseDue(TimedChangeQueue& q, int32_t now, int32_t delay, int32_t keep,
                int32_t& slot) noexcept;
