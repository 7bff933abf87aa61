// Where the settings file lies and when it is read or created: the rules of
// the module's start-up, on a settings record of the caller's.
//
// Two places: "./Marovane.ini" in the process's current directory, read once
// while the module loads, and the file beside the module (its own path with
// the ".dll" ending turned into ".ini"), read over it on process attach and
// again on every thread attach, or created from the values in memory when it
// is missing. The module never rewrites an existing file.
//
// Called by the module's load event ([load]: the stages below, in their
// order) and by every thread attach ([attach]: ReloadBesideModule alone), and
// by the tools. The loader's notifications report success whatever happens,
// so nothing here fails.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/plugin_settings.h"

// The settings file's own name, which the module looks for in the process's
// current directory.
inline constexpr char kSettingsFileName[] = "Marovane.ini";

// The path the module reads it by: "./" and the name, as a bare name would
// send the Windows profile functions to the Windows folder.
inline constexpr auto kCurrentDirectorySettingsPath = [] {
  std::array<char, 2 + sizeof kSettingsFileName> path{'.', '/'};
  for (size_t i = 0; i < sizeof kSettingsFileName; ++i) path[2 + i] = kSettingsFileName[i];
  return path;
}();

// Reads the file at `path` (the current-directory default when empty) over
// `settings` if anything exists at that path (platform::PathExists: a
// directory counts too, and reads as nothing), and says whether it did. May
// allocate.
bool LoadSettings(PluginSettings& settings, const char* path) noexcept;

// The module's settings path: the module path with the ending of its file
// name, ".dll" or ".so" in any case, turned into ".ini". False when the file
// name has neither ending, so that no file is ever read or created under a
// name other than the module's own. May allocate.
bool SettingsPathFor(std::string_view modulePath, std::string& out);

// Whether `name` ends in `ending` (lower-case ASCII) in any case: how the
// endings above are matched, and how the tools tell a settings file (".ini").
// Does not allocate.
bool EndsWithNoCase(std::string_view name, std::string_view ending);

// Load stage: reads kCurrentDirectorySettingsPath over the defaults if it
// exists. [load] May allocate.
void LoadCurrentDirectorySettings(PluginSettings& settings) noexcept;

// Load stage, before the file beside the module is first read: removes what
// creations of that file left when their host was killed mid-way. A null
// `modulePath` does nothing. [load] May allocate.
void TidyBesideModule(const char* modulePath) noexcept;

// The last load stage ([load]), and all that a thread attach does
// ([attach]): reads the file beside the module over the settings, or creates
// it from them when it does not exist. A null `modulePath` (unknown) does
// nothing. May allocate.
void ReloadBesideModule(PluginSettings& settings, const char* modulePath) noexcept;
