// PublishedSettings: the loaded module's one settings record as the frames
// see it. The load ([load]) and every reload ([attach], on whatever thread is
// attaching) publish all its values at once; a frame ([frame], on the host's
// simulation thread) takes a copy of one whole publication, so every frame
// runs all four channels on the values of one publication, never some old and
// some new. What is whole is the publication, not the reading of the file: on
// Windows a reload asks the profile functions once per setting, and an
// author's save can fall between two of them; an editor that rewrites a file
// in place can be read half-written on any system. The next reload reads the
// file anew.
//
// A sequence counter around the record: odd while a reload writes it, moved
// on by two per publication. A frame never waits and never allocates: when it
// meets a reload in the middle of writing, it keeps the copy it has and tries
// again on the next frame. Reloads must not overlap (the Windows loader
// serialises attach notifications; the POSIX stand-in takes a lock).
#pragma once

#include <atomic>
#include <cstdint>

#include "settings/plugin_settings.h"

// A frame never waits: every load and store below is a plain instruction.
static_assert(std::atomic<uint32_t>::is_always_lock_free);
static_assert(std::atomic<int32_t>::is_always_lock_free);

class PublishedSettings {
 public:
  // Holds the defaults, without any code running: fit for constinit.
  constexpr PublishedSettings() noexcept = default;

  // What `seen` starts as: a frame that has taken no copy yet.
  static constexpr uint32_t kNothingSeen = 1;

  // [attach] The record published last. Does not allocate.
  PluginSettings Current() const noexcept;

  // [load] [attach] Makes `s` the record that frames take from now on.
  // Does not allocate.
  void Publish(const PluginSettings& s) noexcept;

  // [frame] When a record was published since the one `seen` names, copies
  // it into `out`, moves `seen` on and says so; otherwise, or when a reload
  // is writing at this moment, leaves both alone. Does not allocate; a few
  // loads when nothing changed.
  bool Refresh(PluginSettings& out, uint32_t& seen) const noexcept {
    const uint32_t now = sequence_.load(std::memory_order_acquire);
    return now != seen && (now & 1) == 0 && CopyIfWhole(now, out, seen);
  }

 private:
  bool CopyIfWhole(uint32_t sequence, PluginSettings& out, uint32_t& seen) const noexcept;

  // Even when no reload is writing; kNothingSeen is odd, so it never matches.
  std::atomic<uint32_t> sequence_{0};
#define MAROVANE_DEFAULT(field, key, value, kind) value,
  // The record, one value per row of the settings table, in table order.
  std::atomic<int32_t> values_[kSettingCount]{
      MAROVANE_NOTCH_SETTINGS(MAROVANE_DEFAULT)  //
      MAROVANE_PANEL_SETTINGS(MAROVANE_DEFAULT)  //
      MAROVANE_PANEL_SETTINGS(MAROVANE_DEFAULT)  //
  };
#undef MAROVANE_DEFAULT
};
