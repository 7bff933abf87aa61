/*
 * Resets every field of a record to its table default.
 */
#include "settings/plugin_settings.h"

void ResetToDefaults(PluginSettings& s) noexcept {
  for (const SettingRow& row : kSettingRows) Write(row.field(s), row.defaultValue);
}
