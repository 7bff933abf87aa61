#include "settings/settings_file.h"

#include <cstdio>

#include "platform/platform.h"

void ExchangeSettings(PluginSettings& settings, const char* path, ExchangeMode mode) noexcept {
  if (mode == ExchangeMode::Read) {
    platform::ProfileInt entries[kSettingCount];
    for (int i = 0; i < kSettingCount; ++i) {
      const SettingRow& row = kSettingRows[i];
      entries[i] = {row.section, row.key, Read(row.field(settings))};
    }
    platform::ProfileReadInts(path, entries);
    for (int i = 0; i < kSettingCount; ++i) Write(kSettingRows[i].field(settings), entries[i].value);
  } else {
    char texts[kSettingCount][12];
    platform::ProfileString entries[kSettingCount];
    for (int i = 0; i < kSettingCount; ++i) {
      const SettingRow& row = kSettingRows[i];
      std::snprintf(texts[i], sizeof texts[i], "%d", static_cast<int>(Read(row.field(settings))));
      entries[i] = {row.section, row.key, texts[i]};
    }
    platform::ProfileWriteStrings(path, entries);
  }
}
