// The run drawn as a picture: for each enabled channel, its source (a handle
// notch, or the relay's input slot) and the value the cab shows (the panel
// slot the channel writes) as step lines over clock time. Plain SVG, so any
// browser shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace preview {

struct Series {
  std::string title;       // "Power notch -> slot 10"
  std::string sourceName;  // "handle (SetPower)"
  std::string shownName;   // "slot 10 (shown)"
  std::vector<int32_t> source;
  std::vector<int32_t> shown;
};

// One picture with a panel per series; `times` holds every frame's clock time
// in the order the frames ran, and every series one value per frame.
std::string Svg(const std::string& heading, const std::vector<int32_t>& times,
                const std::vector<Series>& series);

}  // namespace preview
