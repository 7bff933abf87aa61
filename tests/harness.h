// A module of the tests' own: state, settings and a panel, driven frame by
// frame the way the host drives the exported entry points.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "plugin/frame_driver.h"
#include "settings/plugin_settings.h"

// Marks a panel slot that no channel has written.
inline constexpr int32_t kUntouched = -12345;

struct Harness {
  ModuleState state;
  PluginSettings settings;
  std::array<int32_t, kPanelSlots> panel;

  Harness() {
    InitModuleState(state);
    panel.fill(kUntouched);
  }

  HandleCommand Frame(int32_t now) { return RunFrame(state, settings, now, panel.data()); }

  // Frames every `step` ms from `from` to `to` inclusive; `before(t)` runs
  // ahead of the frame at t, and the value of `slot` after each frame is kept.
  std::map<int32_t, int32_t> Run(int32_t from, int32_t to, int32_t step, int slot,
                                 const std::function<void(int32_t)>& before = nullptr) {
    std::map<int32_t, int32_t> seen;
    for (int32_t t = from; t <= to; t += step) {
      if (before) before(t);
      Frame(t);
      seen[t] = panel[slot];
    }
    return seen;
  }
};

using EntryList = std::vector<std::pair<int32_t, int32_t>>;

inline EntryList Entries(const TimedChangeQueue& q) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (uint32_t i = 0; i < q.Size(); ++i) out.emplace_back(q.At(i).time, q.At(i).value);
  return out;
}
