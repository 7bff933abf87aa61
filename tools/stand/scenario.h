// Scenario files for the test stand (see README.md beside this file), parsed
// whole before anything runs: every word is checked, so a malformed line
// stops the run with "file:line: message" before the module is loaded, the
// message in the language of the messages (tools/lang).
// Bounded: a scenario file is read a piece at a time, up to kLargestScenario
// bytes, kMostSteps steps and kMostHeld bytes held for its steps.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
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
  std::string bytes;  // the block's lines, each ending in CRLF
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
  struct What {
    std::string name;          // "settings", "cwd-settings" or a file in the module's folder
    std::string section, key;  // Holds
    int32_t value = 0;         // Holds
    std::string bytes;         // Bytes: the block's lines, each ending in CRLF
  };
  State state;
  std::unique_ptr<const What> what;  // apart, to keep every step small
};

using Action =
    std::variant<Load, Call, Frame, Frames, PanelSet, PanelFill, PanelRamp, WriteSettings,
                 DeleteSettings, DirectoryAtSettings, Thread, Trace, ExpectSlot,
                 ExpectPanelUntouched, ExpectCommand, ExpectVersion, ExpectFile>;

// "on posix" / "on windows": the system a step runs on; Any when not given.
enum class System : uint8_t { Any, Posix, Windows };
const char* SystemName(System system);  // "posix", "windows"

struct Step {
  int line;
  std::optional<int32_t> at;  // "at T": runs at that clock time
  System on = System::Any;
  Action action;
};

struct Scenario {
  std::string name;        // as messages show it
  std::deque<Step> steps;  // grows without moving a step, nor holding twice its room
};

// The bounds of a scenario: past them it is refused, with the line that goes
// past them. Scenarios are some hundred lines; the bounds are far above.
inline constexpr size_t kLargestScenario = size_t{64} << 20;
inline constexpr size_t kMostSteps = 2'000'000;
inline constexpr size_t kMostHeld = size_t{192} << 20;

// "NAME:LINE: ", where a message about a line of a scenario starts, in
// every language.
std::string Where(const std::string& scenario, int line);

// A 32-bit integer as scenarios write them: decimal (leading zeros allowed)
// or 0x followed by hexadecimal digits, with an optional minus sign.
std::optional<int32_t> ParseNumber(std::string_view word);

Scenario ParseScenario(std::string_view text, const std::string& name);

// Reads and parses a scenario file, a piece at a time; `stopped` is asked
// after every line, and ends the reading (with a ScenarioError) when true.
Scenario LoadScenario(const std::string& path, const std::function<bool()>& stopped);

bool IsExpectation(const Action& action);

// How many frames a step runs: "frame" and "call Elapse" one, "frames" its
// count.
uint64_t FramesAskedFor(const Action& action);

}  // namespace stand
