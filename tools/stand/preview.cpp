/*
 * Draws a run as one standalone SVG string: a heading, then one panel per series stacked downward,
 * each with a box, value and time gridlines, a dashed source step line, a solid shown step line
 * and a two-entry legend. Svg takes the time span once from all frame times, so every panel shares
 * one x scale, while each panel fits its own y range to both of its series. X maps clock time to
 * pixels, StepPath turns per-frame y positions into a path with corners only where the value
 * changes, and TickStep picks round gridline spacing for both axes. Outside text goes through
 * Escape before it enters the markup.
 */
#include "preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace preview {
namespace {

// Picture width in pixels; the plot area of every panel runs from kLeft to kWidth - kRight, 870
// pixels wide.
constexpr double kWidth = 960;
constexpr double kLeft = 70, kRight = 20, kTop = 50;
// Each panel takes its height plus the gap below it for time labels and the axis title, so panel
// p's box starts at kTop + p * 240 + 20.
constexpr double kPanelHeight = 170, kPanelGap = 70;
constexpr const char* kSourceColour = "#4e79a7";
constexpr const char* kShownColour = "#e15759";

// Replaces the four characters that would break SVG text or a double-quoted attribute with
// entities; every other byte, multi-byte UTF-8 included, passes unchanged.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A round step for about `wanted` ticks over `span`.
double TickStep(double span, int wanted) {
  // A zero or negative span, as with a single frame, gets step 1 so the gridline loops still
  // advance.
  if (span <= 0) return 1;
  const double raw = span / wanted;
  // The raw step is scaled to its power of ten and the first of 1, 2, 5 or 10 times that which
  // covers it is taken: span 730 over 10 ticks gives raw 73, magnitude 10, and 10, 20, 50 fall
  // short, so the step is 100. Never below 1, since labels are printed as whole numbers.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * magnitude >= raw) return std::max(1.0, m * magnitude);
  }
  return std::max(1.0, 10 * magnitude);
}

// Coordinates are written with one decimal place, which keeps the SVG short.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Clock time t on the x axis, which spans [t0, t1].
double X(double t, double t0, double t1) {
  // Linear map of [t0, t1] onto the plot's width; when every frame has one time, every point sits
  // at the left edge rather than dividing by zero. Example: t0 0, t1 1000 and t 500 give 70 + 0.5
  // * 870 = 505.
  return kLeft + (t1 > t0 ? (t - t0) / (t1 - t0) : 0) * (kWidth - kLeft - kRight);
}

// A step line: each value holds from its frame until the next frame; only
// the frames where the value changes need a corner.
std::string StepPath(const std::vector<int32_t>& times, double t0, double t1,
                     const std::vector<double>& y) {
  std::ostringstream d;
  for (size_t i = 0; i < times.size(); ++i) {
    // The path starts at the first frame's point; y needs at least as many entries as times.
    if (i == 0) {
      d << "M" << Number(X(times[i], t0, t1)) << "," << Number(y[i]);
    } else if (y[i] != y[i - 1]) {
      d << " H" << Number(X(times[i], t0, t1)) << " V" << Number(y[i]);
    }
  }
  // A final horizontal run carries the last value to the last frame's x; without it a trailing
  // stretch of unchanged values would not be drawn.
  if (!times.empty()) d << " H" << Number(X(times.back(), t0, t1));
  return d.str();
}

}  // namespace

std::string Svg(const std::string& heading, const std::vector<int32_t>& times,
                const std::vector<Series>& series) {
  // Three series give 50 + 3 * 240 + 10 = 780 pixels; none gives 60, room for the heading and the
  // message below.
  const double height = kTop + series.size() * (kPanelHeight + kPanelGap) + 10;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << kWidth << " " << height
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">"
      << Escape(heading) << "</text>\n";
  // An empty series list means no channel is enabled, so the picture says so instead of staying
  // blank.
  if (series.empty()) {
    svg << "<text x=\"" << kLeft << "\" y=\"" << kTop + 20
        << "\">No channel is enabled: every slot setting is outside 0 to 255.</text>\n";
  }
  // With no frames or no series there is nothing to scale, so the picture ends after the heading.
  if (times.empty() || series.empty()) {
    svg << "</svg>\n";
    return svg.str();
  }
  // The span comes from the smallest and largest times, not the first and last, so frames whose
  // clock went back still fall inside the axis.
  const double t0 = *std::min_element(times.begin(), times.end());
  const double t1 = *std::max_element(times.begin(), times.end());
  // About ten time gridlines, the same spacing in every panel.
  const double tStep = TickStep(t1 - t0, 10);

  for (size_t p = 0; p < series.size(); ++p) {
    const Series& s = series[p];
    // The box starts 20 pixels below the panel's slot, leaving room for its title above it.
    const double top = kTop + p * (kPanelHeight + kPanelGap) + 20;
    const double bottom = top + kPanelHeight;
    // The value range covers both lines of the panel, so source and shown share one scale.
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (const auto* values : {&s.source, &s.shown}) {
      for (int32_t v : *values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    double vLo = lo, vHi = hi;
    // A flat line gets a range of 2 around its value, so the y mapping never divides by zero: all
    // values 5 give 4 to 6.
    if (vHi - vLo < 1) {
      vLo -= 1;
      vHi += 1;
    }
    // 8% padding on each side keeps lines off the box edges: 4 to 6 becomes 3.84 to 6.16.
    const double pad = (vHi - vLo) * 0.08;
    vLo -= pad;
    vHi += pad;
    // Larger values are drawn higher, as SVG y grows downward.
    auto y = [&](double v) { return bottom - (v - vLo) / (vHi - vLo) * kPanelHeight; };

    svg << "<text x=\"" << kLeft << "\" y=\"" << top - 8 << "\" font-weight=\"bold\">"
        << Escape(s.title) << "</text>\n";
    svg << "<rect x=\"" << kLeft << "\" y=\"" << top << "\" width=\"" << kWidth - kLeft - kRight
        << "\" height=\"" << kPanelHeight << "\" fill=\"none\" stroke=\"#999\"/>\n";
    // Value axis.
    const double vStep = TickStep(vHi - vLo, 5);
    // Value gridlines start at the first multiple of vStep at or above vLo and are labelled as
    // whole numbers.
    for (double v = std::ceil(vLo / vStep) * vStep; v <= vHi; v += vStep) {
      svg << "<line x1=\"" << kLeft << "\" x2=\"" << kWidth - kRight << "\" y1=\"" << Number(y(v))
          << "\" y2=\"" << Number(y(v)) << "\" stroke=\"#eee\"/>"
          << "<text x=\"" << kLeft - 6 << "\" y=\"" << Number(y(v) + 4) << "\" text-anchor=\"end\">"
          << static_cast<long long>(v) << "</text>\n";
    }
    // Time axis.
    for (double t = std::ceil(t0 / tStep) * tStep; t <= t1; t += tStep) {
      // Time gridlines use tStep from all frames, starting at its first multiple at or above t0.
      svg << "<line x1=\"" << Number(X(t, t0, t1)) << "\" x2=\"" << Number(X(t, t0, t1))
          << "\" y1=\"" << top << "\" y2=\"" << bottom << "\" stroke=\"#eee\"/>"
          << "<text x=\"" << Number(X(t, t0, t1)) << "\" y=\"" << bottom + 16
          << "\" text-anchor=\"middle\">" << static_cast<long long>(t) << "</text>\n";
    }
    svg << "<text x=\"" << (kWidth + kLeft) / 2 << "\" y=\"" << bottom + 32
        << "\" text-anchor=\"middle\" fill=\"#555\">clock time (ms)</text>\n";
    svg << "<text transform=\"translate(16," << (top + bottom) / 2
        << ") rotate(-90)\" text-anchor=\"middle\" fill=\"#555\">value</text>\n";

    // Both series become pixel y before StepPath, which compares these y values to find where the
    // value changes.
    std::vector<double> ySource, yShown;
    for (int32_t v : s.source) ySource.push_back(y(v));
    for (int32_t v : s.shown) yShown.push_back(y(v));
    // The source is drawn dashed and thinner; the shown line goes on top, solid and thicker, so it
    // stays visible where the two match.
    svg << "<path d=\"" << StepPath(times, t0, t1, ySource) << "\" fill=\"none\" stroke=\""
        << kSourceColour << "\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"/>\n";
    svg << "<path d=\"" << StepPath(times, t0, t1, yShown) << "\" fill=\"none\" stroke=\""
        << kShownColour << "\" stroke-width=\"2\"/>\n";

    // Legend, top right of the panel; about 7 pixels a character.
    const double sourceWidth = 40 + 7.0 * s.sourceName.size();
    // Legend widths are estimated at 7 pixels a character plus 40 for the swatch and gap, and the
    // pair is placed to end at the right edge: names of 16 and 15 characters give 152 + 145, so lx
    // = 960 - 20 - 297 = 643.
    const double shownWidth = 40 + 7.0 * s.shownName.size();
    const double lx = kWidth - kRight - sourceWidth - shownWidth, ly = top - 12;
    svg << "<line x1=\"" << lx << "\" x2=\"" << lx + 24 << "\" y1=\"" << ly << "\" y2=\"" << ly
        << "\" stroke=\"" << kSourceColour << "\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"/>"
        << "<text x=\"" << lx + 30 << "\" y=\"" << ly + 4 << "\">" << Escape(s.sourceName)
        << "</text>\n";
    // The shown entry starts where the source entry's estimated width ends.
    const double lx2 = lx + sourceWidth;
    svg << "<line x1=\"" << lx2 << "\" x2=\"" << lx2 + 24 << "\" y1=\"" << ly << "\" y2=\"" << ly
        << "\" stroke=\"" << kShownColour << "\" stroke-width=\"2\"/>"
        << "<text x=\"" << lx2 + 30 << "\" y=\"" << ly + 4 << "\">" << Escape(s.shownName)
        << "</text>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace preview
