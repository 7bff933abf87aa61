// The settings file: moves the whole PluginSettings record between memory and
// a profile (INI) file: the rows of the settings table, in table order, in
// one call of the platform's profile read or create (platform/platform.h).
// Keys and sections the table does not name are never read, written or
// removed.
//
// Called while the module loads ([load]), on every thread attach ([attach]),
// and by the tools. Reports nothing to the host. May allocate (inside the
// profile functions).
#pragma once

#include "platform/platform.h"
#include "settings/plugin_settings.h"

// The one operation of the settings file, in one of two modes:
// - Read: each field of `settings` becomes the integer stored under its key
//   in the file at `path`, or keeps its value when the key is missing or the
//   file cannot be read; returns true.
// - Write: creates the file at `path`, each key holding its field's value in
//   decimal ("%d"), and never touches a file that exists (the module only
//   ever writes a file it found missing, and a file the author saved
//   meanwhile wins); `settings` is left as it is. Returns whether the new
//   file is in place; the module ignores it.
// May allocate (inside the profile functions).
enum class ExchangeMode { Read, Write };
bool ExchangeSettings(PluginSettings& settings, const char* path, ExchangeMode mode) noexcept;

// One pass over the table as entries for the profile functions, in table
// order: `ints` hold the record's values (a read pass replaces them with what
// the file holds), `strings` their decimal texts (what a write pass writes).
// For the exchange above, and for tools that hold a file's bytes
// rather than its path. Does not allocate. A pass lies on the caller's stack:
// 36 B a setting on 32-bit systems and 60 B on 64-bit ones, so 576 B and
// 960 B for sixteen settings.
struct SettingsPass {
  profile::ProfileInt ints[kSettingCount];
  char texts[kSettingCount][12];
  profile::ProfileString strings[kSettingCount];
};
static_assert(sizeof(SettingsPass) / kSettingCount == (sizeof(void*) == 4 ? 36 : 60),
              "the size a pass is said to take above");
void FillPass(const PluginSettings& settings, SettingsPass& pass) noexcept;
// The values a read pass left in `ints`, into the record.
void TakeReadPass(const SettingsPass& pass, PluginSettings& settings) noexcept;
