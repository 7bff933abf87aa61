#include "settings/settings_file.h"

#include <cstdio>

#include "platform/platform.h"

bool ExchangeSettings(PluginSettings& settings, const char* path, ExchangeMode mode) noexcept {
  if (mode == ExchangeMode::Read) {
    platform::ProfileInt entries[kSettingCount];
    for (int i = 0; i < kSettingCount; ++i) {
      const SettingRow& row = kSettingRows[i];
      entries[i] = {row.section, row.key, row.field(settings)};
    }
    platform::ProfileReadInts(path, entries);
    for (int i = 0; i < kSettingCount; ++i) kSettingRows[i].field(settings) = entries[i].value;
    return true;
  }
  char texts[kSettingCount][12];
  platform::ProfileString entries[kSettingCount];
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    std::snprintf(texts[i], sizeof texts[i], "%d", static_cast<int>(row.field(settings)));
    entries[i] = {row.section, row.key, texts[i]};
  }
  return platform::ProfileCreate(path, entries);
}
