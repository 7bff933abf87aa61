// TimedChangeQueue: the delay line inside every display channel.
//
// A channel appends (frame time, value) each time the value it watches
// changes; every frame the release pass writes the due entries it visits into
// the channel's panel slot and trims history beyond the keep count. Each
// channel owns its queue; all calls come from the host's simulation thread
// ([frame], or [host] for the seeding done by Initialize), or from the
// loading thread for a relay queue's starting entry ([load]).
//
// Storage is a ring that only grows, so removing from the front is O(1) and
// never frees. When the ring cannot grow (memory exhausted) the change being
// appended is dropped: the queue keeps what it had, so the display stays on
// the value it shows until the source changes again, and nothing is thrown to
// the host.
#pragma once

#include <cstdint>
#include <vector>

struct TimedChange {
  int32_t time;  // frame time at which the change was seen, ms
  int32_t value;
};

// Age of an entry in wrapping 32-bit arithmetic: a clock set back far enough
// turns a huge age negative, exactly as the host's integers do.
// Does not allocate.
inline int32_t AgeOf(int32_t now, int32_t time) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(time));
}

class TimedChangeQueue {
 public:
  // Empty, without any code running where the standard library's vector is
  // constexpr (as in the module's builds): fit for constinit.
  TimedChangeQueue() noexcept = default;

  // Adds (time, value) at the back. Returns false, and leaves the queue as it
  // was, when the ring is full and cannot grow.
  // May allocate (appends one entry; the ring doubles when full).
  bool AppendChange(int32_t time, int32_t value) noexcept;

  // The release pass. Visits the entries front to back with a position that
  // advances after every visit, removal or not. A visited entry is due when
  // its age (wrapping) is at least `delay` (signed); a due entry's value is
  // written to `slot`, and while the queue holds more than `keep` entries
  // (both read as unsigned, so -1 never trims and 0 drains) the front entry
  // is removed. The slot is left alone when nothing is due.
  // Does not allocate. Usually a few comparisons: a pass that trims nothing
  // remembers until when its outcome holds. Otherwise, while the times run in
  // order, its cost follows the number of entries not yet due, not the
  // queue's length; after the clock went back it visits every entry.
  void ReleaseDue(int32_t now, int32_t delay, int32_t keep, int32_t& slot) noexcept;

  // Entries counted from the front. At(i) needs i < Size(): past the last
  // entry it reads a stale slot of the ring, or (empty, never grown) no
  // ring at all. Do not allocate.
  uint32_t Size() const noexcept { return count_; }
  const TimedChange& At(uint32_t i) const noexcept { return ring_.data()[(head_ + i) & mask_]; }
  // Entries the ring holds before it must grow again.
  uint32_t Capacity() const noexcept { return static_cast<uint32_t>(ring_.size()); }

 private:
  // What a pass that trimmed nothing proves about the passes after it (see
  // settled_ below).
  struct SettledPass {
    bool valid = false;
    bool writes = false;  // false: those passes write nothing
    int32_t delay = 0;
    int32_t keep = 0;
    int32_t from = 0;
    int32_t until = 0;
    int32_t value = 0;  // what they write
  };

  bool Grow() noexcept;
  void PopFront() noexcept;
  uint32_t DuePrefix(int32_t now, int32_t delay) const noexcept;
  void ReleaseVisitingEach(int32_t now, int32_t delay, int32_t keep, int32_t& slot) noexcept;

  // The invariants, kept by every function above and by nothing else:
  // - ring_.size() is 0 or a power of two, mask_ is ring_.size() - 1 once there
  //   is a ring, and the entries are ring_[(head_ + i) & mask_] for i below
  //   count_, front first;
  // - timeDescents_ counts the neighbouring pairs whose time goes back (the
  //   host's clock was set back). While it is 0 and no age wraps, ages fall
  //   from front to back, so the due entries form a prefix: the fast pass
  //   relies on that, and every append and removal updates it;
  // - settled_, when valid, holds for the entries as they are: until an
  //   entry is appended or removed, the delay or keep count changes, or the
  //   clock leaves [from, until] (by going back, by reaching the time the
  //   next entry falls due, or by going so far that an age could wrap), every
  //   pass ends the same way. Every append and removal drops it.
  std::vector<TimedChange> ring_;
  uint32_t mask_ = 0;
  uint32_t head_ = 0;
  uint32_t count_ = 0;
  uint32_t timeDescents_ = 0;
  SettledPass settled_;
};
