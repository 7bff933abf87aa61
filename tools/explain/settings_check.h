// The settings check: a settings file read with the module's own reader, line
// by line, with every finding a vehicle author would want to know about
// before loading the train: what the module ignores or reads otherwise than
// written, and what it will do that is likely not what was meant. Each
// finding says what the module does instead and what to write: where the
// check can tell the value meant, the line that says it, which the check
// finds nothing wrong with. A mistake is said once, on its own line; the
// channels are judged on the values meant. Where Windows' profile functions
// read a file otherwise than Wine's (a UTF-8 byte-order mark), the check
// says what Windows does. Used by marovane-settings (check, report) and the
// preview page.
//
// One rule sets a finding's severity: an error when the module reads
// something other than what the line seems to say (or nothing of it); a
// warning when it reads what is meant but the line is unusual; a note for
// what changes nothing the module reads, or the file as a whole.
//
// Pure: works on the file's bytes, fed piece by piece, and holds no more of
// them than the line being read; at most 20 findings of a kind are listed,
// then one that counts the rest. The findings are worded in the language
// lang::Say speaks (tools/lang); their `fix` lines are the same in every
// language. Allocates.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
  // The line the finding advises writing in place of its own, which the
  // check finds nothing wrong with; empty when it advises no one line.
  std::string fix = {};
};

struct CheckedFile {
  // The values the module runs on after reading the file over the values it
  // held before (the defaults, or what the current-folder file left).
  PluginSettings settings;
  std::array<int64_t, kSettingCount> lines{};  // per row: the line it came from; 0 when not read
  // Per section of the table, in its order ([NotchValue], [FirstPanelValue],
  // [SecondPanelValue]): the line of the header that is read; 0 when none.
  std::array<int64_t, 3> sectionLines{};
  std::vector<Finding> findings;  // in line order
};

// How the bytes of an 8-bit file that are not UTF-8 become the characters
// the author typed: the code page the file was saved in, decoded by the
// system (tools/common/code_page.h) or the browser. Nothing when the bytes
// are not text in that page. The check shows a file's own text in its
// findings as the author typed it: a UTF-16 file's characters, an 8-bit
// file's as UTF-8 where they are that, else through the decoder, else each
// byte that is no UTF-8 by its number (<0x82>).
using ByteDecoder = std::function<std::optional<std::u16string>(std::string_view bytes)>;

// Checks a file whose bytes come piece by piece, read over `before`.
class SettingsCheck {
 public:
  explicit SettingsCheck(const PluginSettings& before = {}, ByteDecoder decode = {});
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
CheckedFile CheckSettingsText(std::string_view bytes, const PluginSettings& before = {},
                              ByteDecoder decode = {});

// 0 when there is no warning or error, 1 when there are warnings only, 2
// when there is an error.
int ExitStatusFor(const std::vector<Finding>& findings);

// "file:line: warning: message", the way compilers say it ("note:",
// "warning:", "error:"), the severity in the language lang::Say speaks.
std::string FormatFinding(std::string_view file, const Finding& finding);

// The channel `channel` names (a view of any record: its `index` counts),
// as `s` runs it, in plain words in the language lang::Say speaks: "slot 7
// -> slot 40: 0.5-0.8 s late, updates every 300 ms", or why it is off.
std::string DescribeChannel(const PluginSettings& s, const ChannelView& channel);

// A channel's name as the sentences name it ("power notch", "first relay"),
// and for a notch channel the handle it follows ("power handle"), in the
// language lang::Say speaks.
std::string ChannelName(const ChannelView& channel);
std::string HandleName(const ChannelView& channel);

}  // namespace explain
