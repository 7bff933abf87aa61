// The settings file: moves the whole PluginSettings record between memory and
// a profile (INI) file: the rows of the settings table, in table order, in
// one pass of the platform's profile functions. Keys and sections the table
// does not name are never read, written or removed.
//
// Called at load and on thread attach ([attach]), and by the tools. Reports
// nothing to the host. May allocate (inside the profile functions).
#pragma once

#include "platform/platform.h"
#include "settings/plugin_settings.h"

enum class ExchangeMode { Read, Write };

// Read: each field becomes the integer stored under its key, or keeps its
// value when the key is missing or the file cannot be read; returns true.
// Write: creates the file, each key holding its field's value in decimal
// ("%d"), and never touches a file that exists (the module only ever writes
// a file it found missing, and a file the author saved meanwhile wins);
// returns whether the new file is in place. The module ignores the result.
bool ExchangeSettings(PluginSettings& settings, const char* path, ExchangeMode mode) noexcept;

// One pass over the table as entries for the profile functions, in table
// order: `ints` hold the record's values (a read pass replaces them with what
// the file holds), `strings` their decimal texts (what a write pass writes).
// For the exchange above, and for tools that hold a file's bytes rather than
// its path. Does not allocate.
struct SettingsPass {
  platform::ProfileInt ints[kSettingCount];
  char texts[kSettingCount][12];
  platform::ProfileString strings[kSettingCount];
};
void FillPass(const PluginSettings& settings, SettingsPass& pass) noexcept;
// The values a read pass left in `ints`, into the record.
void TakeReadPass(const SettingsPass& pass, PluginSettings& settings) noexcept;
