// What a scenario's expectations hold against: the panel and the command as
// the last frame left them, the module's version, and the files around it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "abi/host_abi.h"
#include "scenario.h"

namespace stand {

struct World {
  const std::array<int32_t, kPanelSlots>& panel;
  const std::array<int32_t, kPanelSlots>& placed;  // what the scenario put into each slot
  const HandleCommand& command;
  std::function<int32_t()> version;                               // asks the module
  std::function<std::filesystem::path(const std::string&)> file;  // a file name of the scenario's
};

// What is wrong, in words in the language of the messages (tools/lang), or
// nothing when the expectation holds. A file
// that an expectation cannot read (not a regular file, larger than
// tools::kLargestSettingsFile, or a read that fails) is refused with a
// ScenarioError.
std::optional<std::string> WhatIsUnmet(const Action& expectation, const World& world);

}  // namespace stand
