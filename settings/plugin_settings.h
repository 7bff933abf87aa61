// PluginSettings: the sixteen tunable values of the module, as a plain
// record, and the one table of settings rows. The record, its defaults, the
// file exchange, the published record, the settings check, the dumps, the
// preview page and the authors' key table all follow the table; the relay
// rows serve both relay sections, which use the same key strings.
//
// A seventeenth setting of a kind below is one more line in a list below,
// plus the code that gives it its meaning: its channel, and the literal
// transcription of the frame that the tests and benchmarks hold the channels
// to (tests/reference/literal_module.h), which reads the record by field
// name. No test counts rows or names one by number. The tests that pin whole
// outputs then fail until their expected text is written anew: the default
// file (tests/test_files.h), the INI fixtures' readings, the settings
// check's examples and the key table in docs/settings.md.
//
// A record is a plain value: the loaded module publishes its one record to
// the frames whole (settings/published_settings.h), and everything else works
// on copies. Nothing here allocates or takes a lock.
#pragma once

#include <array>
#include <cstdint>

// What a value means, as the channels read it; the authors' key table says
// it in words.
enum class SettingKind {
  Slot,      // a panel slot: 0 to 255 names one; anything else turns its channel off
  Keep,      // how many queued changes a channel keeps, read as unsigned: -1 never trims
  Delay,     // ms, signed
  Interval,  // ms; 0 or less samples on every frame
};

//   X(field, key string in the file (exact, padding included), default, kind)
#define MAROVANE_NOTCH_SETTINGS(X)                       \
  X(PowerIndex, "PowerIndex       ", 999, Slot)          \
  X(PowerSaveDataNumber, "PowerSaveDataNumber", 6, Keep) \
  X(BrakeIndex, "BrakeIndex       ", 999, Slot)          \
  X(BrakeSaveDataNumber, "BrakeSaveDataNumber", 9, Keep) \
  X(Delay, "Delay            ", 750, Delay)              \
  X(Interval, "Interval         ", 150, Interval)

#define MAROVANE_PANEL_SETTINGS(X)                \
  X(InputIndex, "InputIndex       ", 999, Slot)   \
  X(OutputIndex, "OutputIndex      ", 999, Slot)  \
  X(SaveDataNumber, "SaveDataNumber   ", 4, Keep) \
  X(Delay, "Delay            ", 750, Delay)       \
  X(Interval, "Interval         ", 150, Interval)

#define MAROVANE_FIELD(field, key, value, kind) int32_t field = value;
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
};

// One row of the settings table.
struct SettingRow {
  const char* section;  // file section
  const char* key;      // file key, exactly as passed to the profile functions
  const char* name;     // field name, for reports
  int32_t defaultValue;
  SettingKind kind;
  int32_t& (*field)(PluginSettings&);
};

// The sixteen rows in file order.
#define MAROVANE_ROW(group, section, field, key, value, kind)                                    \
  SettingRow{section, key, #field, value, SettingKind::kind, [](PluginSettings& s) -> int32_t& { \
               return s.group.field;                                                             \
             }},
#define MAROVANE_NOTCH_ROW(field, key, value, kind) \
  MAROVANE_ROW(notch, "NotchValue", field, key, value, kind)
#define MAROVANE_FIRST_ROW(field, key, value, kind) \
  MAROVANE_ROW(first, "FirstPanelValue", field, key, value, kind)
#define MAROVANE_SECOND_ROW(field, key, value, kind) \
  MAROVANE_ROW(second, "SecondPanelValue", field, key, value, kind)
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

// The value a row names.
inline int32_t ReadRow(const PluginSettings& s, const SettingRow& row) noexcept {
  // The accessor only takes the field's address; reading through it is const.
  return row.field(const_cast<PluginSettings&>(s));
}

// Every value of `s`, in table order: for comparing and showing whole
// records.
inline std::array<int32_t, kSettingCount> SettingValues(const PluginSettings& s) noexcept {
  std::array<int32_t, kSettingCount> values{};
  for (int i = 0; i < kSettingCount; ++i) values[i] = ReadRow(s, kSettingRows[i]);
  return values;
}

// The row of a field of `s`, found by its address; -1 for anything else.
inline int SettingRowOf(const PluginSettings& s, const int32_t* field) noexcept {
  for (int i = 0; i < kSettingCount; ++i) {
    if (&kSettingRows[i].field(const_cast<PluginSettings&>(s)) == field) return i;
  }
  return -1;
}
