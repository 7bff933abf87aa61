// The settings file: moves the whole PluginSettings record between memory and
// a profile (INI) file: the rows of the settings table, in table order, in
// one pass of the platform's profile functions. Keys and sections the table
// does not name are never read, written or removed.
//
// Called at load and on thread attach ([attach]). Reports nothing.
// May allocate (inside the profile functions).
#pragma once

#include "settings/plugin_settings.h"

enum class ExchangeMode { Read, Write };

// Read: each field becomes the integer stored under its key, or keeps its
// value when the key is missing or the file cannot be read.
// Write: each key is set to the field's value in decimal ("%d"); a write that
// fails is ignored.
void ExchangeSettings(PluginSettings& settings, const char* path, ExchangeMode mode) noexcept;
