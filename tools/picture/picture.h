// The run drawn as a picture: for each channel that runs, its source (a
// handle notch, or the relay's input slot) and the value the cab shows (the
// slot the channel writes) as step lines over clock time, in seconds. Plain
// SVG, so any browser shows it. A clock set back is drawn as a break in the
// time axis with a rule that names the jump, and failed expectations as red
// rules at their frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace picture {

struct Series {
  std::string title;       // "Power notch: power handle -> slot 10: ..."
  std::string sourceName;  // "power handle (SetPower)"
  std::string shownName;   // "slot 10 (shown)"
  bool notch = false;      // values are handle notches
  int64_t step = 0;        // ms between the channel's samplings; 0: every frame
  std::vector<int32_t> source;
  std::vector<int32_t> shown;
};

// Something to point at, after the frame with this index.
struct Mark {
  size_t frame;
  std::string text;
};

// The part of the run to draw, in clock time (ms); unset ends are open.
// `width` fixes the picture's width in pixels instead (a page that fits the
// picture to its view and zooms with the window).
struct Window {
  std::optional<int64_t> from, to;
  double width = 0;
};

// One picture with a panel per series; `times` holds every frame's clock time
// in the order the frames ran, and every series one value per frame. Unless
// the window fixes its width, the picture is made wide enough for the
// shortest sampling step to show (six pixels at least), up to 16,000 pixels;
// a window draws part of a long run.
std::string Svg(const std::string& heading, const std::vector<int32_t>& times,
                const std::vector<Series>& series, const std::vector<Mark>& failures = {},
                const Window& window = {});

}  // namespace picture
