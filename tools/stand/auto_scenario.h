// The stand's own scenario for a settings file: it moves the source of every
// channel that runs through its range (the handles through their notches, a
// relay's input slot up in a ramp and down in steps), each value held long
// enough to show, so that an author's first picture needs no scenario.
#pragma once

#include <string>

#include "settings/plugin_settings.h"

namespace stand {

// The scenario, as text a scenario file could hold.
std::string AutoScenario(const PluginSettings& settings);

}  // namespace stand
