// The settings check: a settings file read with the module's own reader, line
// by line, with every finding a vehicle author would want to know about
// before loading the train: what the module ignores or reads otherwise than
// written, and what it will do that is likely not what was meant. Each
// finding says what the module does instead and what to write. Used by
// marovane-settings (check, report) and the preview page.
//
// One rule sets a finding's severity: an error when the module reads
// something other than what the line seems to say (or nothing of it); a
// warning when it reads what is meant but the line is unusual; a note for
// what the file does as a whole and is worth knowing.
//
// Pure: works on the file's bytes, fed piece by piece, and holds no more of
// them than the line being read; at most 20 findings of a kind are listed,
// then one that counts the rest. Allocates.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "settings/plugin_settings.h"
#include "tools/explain/channel_view.h"

namespace explain {

enum class Severity {
  Note,     // about the file as a whole; not a mistake
  Warning,  // read as meant, but the line is unusual
  Error,    // ignored, or read otherwise than the line seems to say
};

struct Finding {
  int64_t line;  // 0: about the file as a whole
  Severity severity;
  std::string message;
};

struct CheckedFile {
  // The values the module runs on after reading the file over the values it
  // held before (the defaults, or what the current-folder file left).
  PluginSettings settings;
  std::array<int64_t, kSettingCount> lines{};  // per row: the line it came from; 0 when not read
  std::vector<Finding> findings;               // in line order
};

// Checks a file whose bytes come piece by piece, read over `before`.
class SettingsCheck {
 public:
  explicit SettingsCheck(const PluginSettings& before = {});
  ~SettingsCheck();
  SettingsCheck(const SettingsCheck&) = delete;
  SettingsCheck& operator=(const SettingsCheck&) = delete;

  void Feed(std::string_view bytes);
  // The file has ended: its findings about the channels, all in line order.
  CheckedFile Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Checks the file with these bytes, read over `before`.
CheckedFile CheckSettingsText(std::string_view bytes, const PluginSettings& before = {});

// 0 when there is no warning or error, 1 when there are warnings only, 2
// when there is an error.
int ExitStatusFor(const std::vector<Finding>& findings);

// "file:line: warning: message", the way compilers say it ("note:",
// "warning:", "error:").
std::string FormatFinding(std::string_view file, const Finding& finding);

// A channel of `s` in plain words: "slot 7 -> slot 40: 0.5-0.8 s late,
// updates every 300 ms", or why it is off.
std::string DescribeChannel(const PluginSettings& s, const ChannelView& channel);

}  // namespace explain
