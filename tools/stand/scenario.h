// Scenario files for the test stand (see README.md beside this file), parsed
// whole before anything runs: every word is checked, so a malformed line
// stops the run with "file:line: message" before the module is loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace stand {

// The scenario or the module cannot be used: the stand exits 2 with this.
struct ScenarioError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The settings files a scenario can write or look at.
enum class SettingsFile { Module, CurrentFolder };

struct Load {};
struct Call {
  int entry;        // index into kEntryPoints
  int32_t arg = 0;  // for the entry points that take one
};
struct Frame {
  int32_t time;
};
struct Frames {
  int32_t from, to, every;
};
struct PanelSet {
  int slot;
  int32_t value;
};
struct PanelFill {
  int32_t value;
};
// Another cab component moving a slot in a straight line from `first` at
// clock time `from` to `last` at `to`, before every frame in that span.
struct PanelRamp {
  int slot;
  int32_t first, last, from, to;
};
struct WriteSettings {
  SettingsFile file;
  std::vector<std::string> lines;
};
struct DeleteSettings {
  SettingsFile file;
};
struct DirectoryAtSettings {
  SettingsFile file;
};
struct Thread {};
struct Trace {
  std::vector<int> slots;
};
struct ExpectSlot {
  int slot;
  std::optional<int32_t> value;  // none: untouched by the module
};
struct ExpectPanelUntouched {};
struct ExpectCommand {
  std::vector<std::pair<std::string, int32_t>> fields;  // brake, power, reverser, constant
};
struct ExpectVersion {
  int32_t value;
};
struct ExpectFile {
  enum class State { Exists, Missing, Directory, Holds, Bytes };
  std::string name;  // "settings", "cwd-settings" or a file in the module's folder
  State state;
  std::string section, key;        // Holds
  int32_t value = 0;               // Holds
  std::vector<std::string> lines;  // Bytes
};

using Action =
    std::variant<Load, Call, Frame, Frames, PanelSet, PanelFill, PanelRamp, WriteSettings,
                 DeleteSettings, DirectoryAtSettings, Thread, Trace, ExpectSlot,
                 ExpectPanelUntouched, ExpectCommand, ExpectVersion, ExpectFile>;

struct Step {
  int line;
  std::optional<int32_t> at;      // "at T": runs at that clock time
  std::optional<std::string> on;  // "on posix" / "on windows": runs only there
  Action action;
};

struct Scenario {
  std::string name;  // as messages show it
  std::vector<Step> steps;
};

// A 32-bit integer as scenarios write them: decimal (leading zeros allowed)
// or 0x followed by hexadecimal digits, with an optional minus sign.
std::optional<int32_t> ParseNumber(std::string_view word);

Scenario ParseScenario(std::string_view text, const std::string& name);

// Reads and parses a scenario file.
Scenario LoadScenario(const std::string& path);

bool IsExpectation(const Action& action);

// How many frames a step runs: "frame" and "call Elapse" one, "frames" its
// count.
uint64_t FramesAskedFor(const Action& action);

}  // namespace stand
