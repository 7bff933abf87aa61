#include "settings/published_settings.h"

// The ordering that makes a copy whole: a reload marks the record odd before
// it stores any value and stores each value with release, so a frame that
// loads (with acquire) even one new value also sees the sequence moved on when
// it reads it again afterwards, and drops that copy. Every value is an atomic
// of its own, so no load ever sees half a value either. Nothing but this
// argument checks the orders: on x86, where the race tests run, every load
// and store is ordered anyway, so a weakened order would pass them; keep it
// in mind on any change.

PluginSettings PublishedSettings::Current() const noexcept {
  PluginSettings s;
  for (int i = 0; i < kSettingCount; ++i) {
    kSettingRows[i].field(s) = values_[i].load(std::memory_order_relaxed);
  }
  return s;
}

void PublishedSettings::Publish(const PluginSettings& s) noexcept {
  const uint32_t sequence = sequence_.load(std::memory_order_relaxed);
  sequence_.store(sequence + 1, std::memory_order_relaxed);
  for (int i = 0; i < kSettingCount; ++i) {
    values_[i].store(ReadRow(s, kSettingRows[i]), std::memory_order_release);
  }
  sequence_.store(sequence + 2, std::memory_order_release);
}

bool PublishedSettings::CopyIfWhole(uint32_t sequence, PluginSettings& out,
                                    uint32_t& seen) const noexcept {
  PluginSettings copy;
  for (int i = 0; i < kSettingCount; ++i) {
    kSettingRows[i].field(copy) = values_[i].load(std::memory_order_acquire);
  }
  if (sequence_.load(std::memory_order_relaxed) != sequence) return false;
  out = copy;
  seen = sequence;
  return true;
}
