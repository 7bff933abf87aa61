// What the four display channels make of a settings record, in the order a
// frame runs them: which of them run, on which slots, how often they sample
// and how late a change shows. For the tools that explain settings to
// vehicle authors (the settings report and check, the stand's preview, the
// preview page); the module itself never calls it. Pure; does not allocate.
#pragma once

#include <array>
#include <cstdint>

#include "settings/plugin_settings.h"

// The frame period the tools draw and advise with, ms: a simulator running
// at about 60 frames a second. A change shows up to one frame later than
// its delay says.
inline constexpr int32_t kFramePeriod = 16;

enum class ChannelKind { Notch, Relay };

struct ChannelView {
  int index;  // which channel: 0 to 3, in frame order
  // "power notch", "brake notch", "first relay", "second relay", in English
  // (explain::ChannelName says it in the language of the messages).
  const char* name;
  ChannelKind kind;
  const char* source;  // notches: "power handle", "brake handle" (English); relays: null
  // The settings it runs on, as fields of the record described (so that
  // SettingRowOf finds their rows); `input` is null for the notch channels.
  const int32_t* input;
  const int32_t* output;  // the slot it writes
  const int32_t* keep;
  const int32_t* delay;
  const int32_t* interval;
  bool on;         // every slot setting names a panel slot (0 to 255)
  int64_t step;    // ms between two samplings of its source; 0: every frame
  int64_t lagMin;  // how late a change shows, ms, while the clock runs forward:
  int64_t lagMax;  // from lagMin to lagMax, plus up to one frame
};

// The four channels of `s`, which must outlive the views.
std::array<ChannelView, 4> DescribeChannels(const PluginSettings& s) noexcept;
