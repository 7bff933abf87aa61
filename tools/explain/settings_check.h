// The settings check: a settings file read with the module's own reader, line
// by line, with every finding a vehicle author would want to know about
// before loading the train: what the module ignores or reads otherwise than
// written, and what it will do that is likely not what was meant. Each
// finding says what the module does instead and, where it fits, what to
// write. Used by marovane-settings (check, report) and the preview page.
//
// Pure: works on the file's bytes. Allocates.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "channels/channel_view.h"
#include "settings/plugin_settings.h"

namespace explain {

enum class Severity {
  Warning,  // read as written, but likely not what was meant
  Error,    // ignored, or read otherwise than written
};

struct Finding {
  int line;  // 0: about the file as a whole
  Severity severity;
  std::string message;
};

struct CheckedFile {
  // The values the module runs on after reading the file over the values it
  // held before (the defaults, or what the current-folder file left).
  PluginSettings settings;
  std::array<int, kSettingCount> lines{};  // per row: the line it came from; 0 when not read
  std::vector<Finding> findings;           // in line order
};

// Checks the file with these bytes, read over `before`.
CheckedFile CheckSettingsText(std::string_view bytes, const PluginSettings& before = {});

// 0 when there is no finding, 1 when there are warnings only, 2 when there
// is an error.
int ExitStatusFor(const std::vector<Finding>& findings);

// "file:line: warning: message", the way compilers say it.
std::string FormatFinding(std::string_view file, const Finding& finding);

// A channel of `s` in plain words: "slot 7 -> slot 40: 0.5-0.8 s late,
// updates every 300 ms", or why it is off.
std::string DescribeChannel(const PluginSettings& s, const ChannelView& channel);

}  // namespace explain
