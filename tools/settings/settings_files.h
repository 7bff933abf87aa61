// The settings files behind marovane-settings' commands: what stands at a
// path, a file checked as the module reads it (and as the system's own
// profile functions read it), and a new file written. Every failure is a
// Failure that says what went wrong and what to do, in the language of the
// messages (tools/lang); `shown` is a path as the author gave it, for them.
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

// What stands at a path: a regular file, nothing, or something that is no
// settings file.
enum class There { File, Nothing, DanglingLink, Folder, Other };
There WhatIsThere(const std::filesystem::path& path);

// A settings file that must be there: a regular file, or a failure that says
// what is there instead and what to do.
void RequireSettingsFile(const std::string& path, const std::string& shown);

// The file checked line by line over `before`. A file of a settings file's
// size (tools::kLargestSettingsFile) is also read by the module's own code,
// on the same bytes: where they differ, what the module reads counts, and
// the line says so; where the module's reading gives nothing of a file that
// holds settings (out of memory, a path its functions cannot read), a
// Failure says so. `decode` turns the bytes of an 8-bit file that are not
// UTF-8 into the characters the findings show.
explain::CheckedFile CheckFile(const std::string& path, const std::string& shown,
                               const PluginSettings& before,
                               const explain::ByteDecoder& decode = {});

// A new file of the defaults at `given`, as the module creates one; with
// `force` replacing a regular file there, and nothing else: never a link,
// a pipe or a folder, not even one put there while it works. The replaced
// file's owner, group and permissions are kept where the system lets this
// tool keep them (never a set-user-ID or set-group-ID bit); `notes` gets a
// line for each that could not be kept.
void Write(const std::string& given, bool force, std::vector<std::string>& notes);

}  // namespace settings_tool
