// PluginSettings: the sixteen tunable values of the module, one instance per
// loaded module.
//
// Every field is a whole 32-bit atomic: the host's simulation thread reads
// them on every frame ([frame]) while a thread-attach reload may rewrite them
// from another thread ([attach]). Relaxed order is enough, since each field
// stands alone; what matters is that no read sees half a write.
//
// The rows below are the one table of settings: the record, its defaults, the
// file exchange, dumps and the authors' report all follow it. The relay rows
// are shared by both relay sections, which use the same key strings.
// Nothing here allocates.
#pragma once

#include <atomic>
#include <cstdint>

//   X(field, key string in the file (exact, padding included), default)
#define MAROVANE_NOTCH_SETTINGS(X)                 \
  X(PowerIndex, "PowerIndex       ", 999)          \
  X(PowerSaveDataNumber, "PowerSaveDataNumber", 6) \
  X(BrakeIndex, "BrakeIndex       ", 999)          \
  X(BrakeSaveDataNumber, "BrakeSaveDataNumber", 9) \
  X(Delay, "Delay            ", 750)               \
  X(Interval, "Interval         ", 150)

#define MAROVANE_PANEL_SETTINGS(X)          \
  X(InputIndex, "InputIndex       ", 999)   \
  X(OutputIndex, "OutputIndex      ", 999)  \
  X(SaveDataNumber, "SaveDataNumber   ", 4) \
  X(Delay, "Delay            ", 750)        \
  X(Interval, "Interval         ", 150)

using SettingValue = std::atomic<int32_t>;

#define MAROVANE_FIELD(field, key, value) SettingValue field{value};
struct NotchValue {
  MAROVANE_NOTCH_SETTINGS(MAROVANE_FIELD)
};
struct PanelValue {
  MAROVANE_PANEL_SETTINGS(MAROVANE_FIELD)
};
#undef MAROVANE_FIELD

struct PluginSettings {
  NotchValue notch;
  PanelValue first;
  PanelValue second;

  // Read first at load, relative to the process's current directory.
  static constexpr const char* DefaultSettingsPath = "./Marovane.ini";
};

// [frame] [attach] Does not allocate.
inline int32_t Read(const SettingValue& v) noexcept { return v.load(std::memory_order_relaxed); }
inline void Write(SettingValue& v, int32_t x) noexcept { v.store(x, std::memory_order_relaxed); }

// One row of the settings table.
struct SettingRow {
  const char* section;  // file section
  const char* key;      // file key, exactly as passed to the profile functions
  const char* name;     // field name, for reports
  int32_t defaultValue;
  SettingValue& (*field)(PluginSettings&);
};

// The sixteen rows in file order.
#define MAROVANE_ROW(group, section, field, key, value) \
  SettingRow{section, key, #field, value,               \
             [](PluginSettings& s) -> SettingValue& { return s.group.field; }},
#define MAROVANE_NOTCH_ROW(field, key, value) MAROVANE_ROW(notch, "NotchValue", field, key, value)
#define MAROVANE_FIRST_ROW(field, key, value) \
  MAROVANE_ROW(first, "FirstPanelValue", field, key, value)
#define MAROVANE_SECOND_ROW(field, key, value) \
  MAROVANE_ROW(second, "SecondPanelValue", field, key, value)
inline constexpr SettingRow kSettingRows[] = {
    MAROVANE_NOTCH_SETTINGS(MAROVANE_NOTCH_ROW)   //
    MAROVANE_PANEL_SETTINGS(MAROVANE_FIRST_ROW)   //
    MAROVANE_PANEL_SETTINGS(MAROVANE_SECOND_ROW)  //
};
#undef MAROVANE_SECOND_ROW
#undef MAROVANE_FIRST_ROW
#undef MAROVANE_NOTCH_ROW
#undef MAROVANE_ROW

inline constexpr int kSettingCount = static_cast<int>(sizeof kSettingRows / sizeof kSettingRows[0]);

// The field a row names, for reading. Does not allocate.
inline int32_t ReadRow(const PluginSettings& s, const SettingRow& row) noexcept {
  // The accessor only takes the field's address; reading through it is const.
  return Read(row.field(const_cast<PluginSettings&>(s)));
}
