#include "settings/settings_file.h"

#include <cstdio>

#include "platform/platform.h"

void ExchangeSettings(PluginSettings& settings, const char* path, ExchangeMode mode) noexcept {
  for (const SettingRow& row : kSettingRows) {
    SettingValue& field = row.field(settings);
    if (mode == ExchangeMode::Read) {
      Write(field, platform::ProfileReadInt(row.section, row.key, Read(field), path));
    } else {
      char text[16];
      std::snprintf(text, sizeof text, "%d", static_cast<int>(Read(field)));
      platform::ProfileWriteString(row.section, row.key, text, path);
    }
  }
}
