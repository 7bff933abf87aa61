// The run drawn as a picture: a panel per series over clock time, in
// seconds; for a channel, its source (a handle notch, or the relay's input
// slot) dashed and the value the cab shows (the slot the channel writes)
// solid, as step lines. Plain SVG, so any browser shows it, and well-formed
// whatever the text it is given. Titles, legends and notes wrap to the
// picture's width. A clock set back is drawn as a break in the time axis
// with a rule that names the jump, failed expectations as red rules at
// their frames, and the frames at which a channel's slot steps back to an
// older value as small markers above the step. The picture's own words
// (axis names, messages, tooltips) are in the language lang::Say speaks
// (tools/lang), which a caller chooses with lang::Use before it draws; the
// texts it is given are drawn as they are. One thread; allocates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace picture {

struct Series {
  std::string title;       // "Power notch: power handle -> slot 10: ..."
  std::string sourceName;  // the dashed line's legend: "power handle (SetPower)"
  std::string shownName;   // the solid line's legend: "slot 10 (shown)"; empty: no solid line
  std::string axis;        // what the values are: "notch", "value", "position"
  // Values with names of their own ({0, "open"}, {1, "closed"}): when given,
  // the value axis labels these and no others.
  std::vector<std::pair<int32_t, std::string>> named;
  // The plot's height in pixels, for a low row (time labels under it, but
  // not the axis's name); 0: the window's panel height.
  double height = 0;
  int64_t step = 0;  // ms between the channel's samplings; 0: every frame
  std::vector<int32_t> source;
  std::vector<int32_t> shown;  // one per frame, or none without a solid line
  // Frames (indices, in the order they ran) at which the shown value steps
  // back to an older one: a marker each, and an entry in the legend while
  // one lies in the window drawn.
  std::vector<size_t> stepsBack;
};

// Something to point at, after the frame with this index.
struct Mark {
  size_t frame;
  std::string text;
};

// The part of the run to draw, in clock time (ms); unset ends are open.
// `width` fixes the picture's width in pixels instead of the steps setting
// it (a page that fits the picture to its view and zooms with the window);
// `panelHeight` sets the height of a channel's plot (a phone's low panels).
struct Window {
  std::optional<int64_t> from, to;
  double width = 0;
  double panelHeight = 0;  // 0: 170 pixels
};

// One picture with a panel per series; `times` holds every frame's clock time
// in the order the frames ran, and every series one value per frame. Unless
// the window fixes its width, the picture is made wide enough for the
// shortest sampling step to show (six pixels at least), up to 16,000 pixels;
// a window draws part of a long run. Each panel is a <g class="panel">, in
// the order of `series`; each marker a <path class="steps-back"> titled with
// its time. `notes` are said under the heading, each a sentence (what the
// picture leaves out, and why).
std::string Svg(const std::string& heading, const std::vector<int32_t>& times,
                const std::vector<Series>& series, const std::vector<Mark>& failures = {},
                const Window& window = {}, const std::vector<std::string>& notes = {});

}  // namespace picture
