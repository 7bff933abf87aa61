// The settings files behind marovane-settings' commands: what stands at a
// path, a file checked as the module reads it (and as the system's own
// profile functions read it), and a new file written. Every failure is a
// Failure that says what went wrong and what to do.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "settings/plugin_settings.h"
#include "tools/explain/settings_check.h"

namespace settings_tool {

// A failure the author can act on: what went wrong and what to do.
struct Failure {
  std::string message;
};

// What stands at a path that holds no settings file, in words: kMissing when
// nothing is there; empty when a regular file is.
inline constexpr char kMissing[] = "does not exist";
std::string WhatIsThere(const std::filesystem::path& path);

// A settings file that must be there: a regular file, or a failure that says
// what is there instead and what to do.
void RequireSettingsFile(const std::string& path);

// The file checked line by line over `before`, and read by the platform's
// profile functions as well (files up to 1 MiB): where they differ, what the
// module reads counts, and the line says so. `decode` turns the bytes of an
// 8-bit file that are not UTF-8 into the characters the findings show.
explain::CheckedFile CheckFile(const std::string& path, const PluginSettings& before,
                               const explain::ByteDecoder& decode = {});

// A new file of the defaults at `given`, as the module creates one; with
// `force` replacing a regular file there, and nothing else. Returns 0.
int Write(const std::string& given, bool force);

// The sixteen values in table order.
std::vector<int32_t> Values(const PluginSettings& s);

}  // namespace settings_tool
