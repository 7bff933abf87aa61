/*
 * Moves the record through one pass of table-ordered entries: FillPass sets each value and its
 * decimal text, one platform profile call reads or creates the file, and TakeReadPass copies the
 * read integers back.
 */
#include "settings/settings_file.h"

#include <cstdio>

void FillPass(const PluginSettings& settings, SettingsPass& pass) noexcept {
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    const int32_t value = ReadRow(settings, row);
    // Twelve chars fit any int32 with its sign and terminator: -2147483648 takes eleven.
    std::snprintf(pass.texts[i], sizeof pass.texts[i], "%d", static_cast<int>(value));
    pass.ints[i] = {row.section, row.key, value};
    pass.strings[i] = {row.section, row.key, pass.texts[i]};
  }
}

void TakeReadPass(const SettingsPass& pass, PluginSettings& settings) noexcept {
  for (int i = 0; i < kSettingCount; ++i) kSettingRows[i].field(settings) = pass.ints[i].value;
}

bool ExchangeSettings(PluginSettings& settings, const char* path, ExchangeMode mode) noexcept {
  SettingsPass pass;
  FillPass(settings, pass);
  if (mode == ExchangeMode::Write) return platform::ProfileCreate(path, pass.strings);
  platform::ProfileReadInts(path, pass.ints);
  TakeReadPass(pass, settings);
  return true;
}
